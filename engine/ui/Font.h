#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// Glyphs of one typeface baked into an atlas (coverage in the red channel). The game's face is a
// bold sans from the system's font folder; without it a small built-in stroke font is used, so a
// machine with no fonts installed still shows every label.
class Font {
  public:
    struct Glyph {
        glm::vec2 offset{0};  // top-left from the pen position on the baseline, atlas pixels
        glm::vec2 size{0};
        glm::vec2 uv0{0}, uv1{0};
        float advance = 0;
    };
    struct Quad {
        glm::vec2 topLeft, size, uv0, uv1;
    };

    static std::shared_ptr<Font> load(const std::filesystem::path& ttf);
    static std::shared_ptr<Font> builtIn();
    // The game's font: the system face when present, else the built-in one. Loaded once a run.
    static const Font& standard();

    bool isBuiltIn() const { return builtIn_; }
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    // Pixel height the atlas was baked at; text of another size is scaled from it.
    float bakedSize() const { return bakedSize_; }

    float measure(std::string_view utf8, float size) const;
    // Quads of a single line whose baseline starts at `pen`, in the caller's pixels.
    void layout(std::string_view utf8, float size, glm::vec2 pen, std::vector<Quad>& out) const;
    float ascent(float size) const { return ascent_ * size / bakedSize_; }
    float descent(float size) const { return descent_ * size / bakedSize_; }

  private:
    const Glyph& glyph(unsigned codepoint) const;

    std::shared_ptr<Texture> atlas_;
    std::vector<Glyph> glyphs_;  // 32..255
    float bakedSize_ = 48.f;
    float ascent_ = 38.f, descent_ = 10.f;
    bool builtIn_ = false;
};

}  // namespace engine
