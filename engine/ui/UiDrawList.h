#pragma once

#include <cstdint>
#include <glm/glm.hpp>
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
        glm::vec4 shape;  // half width, half height, corner radius, 1 = glyph coverage
    };
    struct Batch {
        const Texture* texture = nullptr;  // null: plain colour
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    void build(const UiLayout& layout, const Font& font);
    void clear();

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }

    // A rectangle, optionally rounded, with part of a texture.
    void addRect(const UiRect& rect, Color color, float radius, const Texture* texture,
                 glm::vec2 uv0 = {0, 0}, glm::vec2 uv1 = {1, 1}, bool glyph = false);

  private:
    void addImage(const UiLayout::Element& e, float scale);
    void addLabel(const UiLayout::Element& e, float scale, const Font& font);

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Batch> batches_;
};

}  // namespace engine
