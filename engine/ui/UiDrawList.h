#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Font;

// The screen elements of a frame as triangles, batched by texture: what the renderer uploads and
// draws in one pass over the world. Building it needs no GL, so it is measured and tested alone.
class UiDrawList {
  public:
    struct Vertex {
        glm::vec2 position;  // screen pixels
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;  // pixels from the rectangle's centre (for the rounded corners)
        // Half width, half height, corner radius, and what the texture is: kSprite, kGlyph or
        // kPlain (no texture: the colour alone).
        glm::vec4 shape;
    };
    static constexpr float kSprite = 0.f, kGlyph = 1.f, kPlain = 2.f;
    // Rectangles of one texture drawn together; plain fills have a batch of their own (no
    // texture), drawn by a shader that reads none.
    struct Batch {
        const Texture* texture = nullptr;  // null: plain colours
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    void build(const UiLayout& layout, const Font& font);
    void clear();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    // An opaque plain rectangle over the whole screen hides everything drawn before it (a menu's
    // backdrop, a fade at its darkest): it and what it covers are left out of the list, and the
    // screen is cleared to its colour instead, which costs software GL next to nothing.
    const std::optional<Color>& backdrop() const { return backdrop_; }

    // A rectangle, optionally rounded, with part of a texture.
    void addRect(const UiRect& rect, Color color, float radius, const Texture* texture,
                 glm::vec2 uv0 = {0, 0}, glm::vec2 uv1 = {1, 1}, bool glyph = false);

  private:
    void addImage(const UiLayout::Element& e, float scale);
    void addLabel(const UiLayout::Element& e, float scale, const Font& font);

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
    std::optional<Color> backdrop_;
};

}  // namespace engine
