#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// An RGBA8 picture made from a small description (noise, stripes, checker, dirt, grass, asphalt,
// road markings). Its asset path is its identity: two materials show "the same texture" exactly
// when they hold the same Texture. The pixels live on the CPU; the renderer uploads them once.
class Texture : public Asset {
  public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    // A texture whose pixels are painted the first time they are asked for (the renderer's
    // upload), so a headless run never paints a texture nobody sees.
    using Paint = std::function<std::vector<std::uint8_t>()>;
    Texture(int width, int height, Paint paint);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const;
    // The GPU holds its copy now: the CPU's can go. A painted texture paints itself again if
    // its pixels are asked for once more (a new GL context).
    void releasePixels() const;
    // Nearest filtering keeps pixel-art markings crisp; most textures want smooth.
    bool smooth = true;
    bool repeat = true;

    // Builds one from a description such as {"kind": "stripes", "colorA": "#FFC629", ...}.
    // Returns null and fills `error` when the description is not understood.
    static std::shared_ptr<Texture> generate(const nlohmann::json& description, std::string& error);
    static std::shared_ptr<Texture> white();

  private:
    int width_;
    int height_;
    mutable std::vector<std::uint8_t> rgba_;
    Paint paint_;
};

}  // namespace engine
