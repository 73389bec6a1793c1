#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Material.h"

namespace engine {

// The look of the world that is not tied to one object: the sky material, ambient light and
// distance fog. Run-wide, so game code switches the sky of the chosen mode (day, night, rain)
// without knowing the renderer; a scene's Environment component sets it when the scene loads.
struct RenderSettings {
    std::shared_ptr<Material> skybox;
    Color ambientColor = Color::fromBytes(150, 160, 175);
    bool fog = true;
    Color fogColor = Color::fromBytes(190, 215, 235);
    float fogStart = 60.f;
    float fogEnd = 300.f;

    static RenderSettings& current();
    void reset() { *this = RenderSettings{}; }
};

}  // namespace engine
