#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/component/Component.h"
#include "engine/core/Color.h"
#include "engine/reflect/Registry.h"

namespace engine {

// A view into the scene. Several cameras may be enabled at once (the chase camera, a cut-scene
// camera, the fill shot of the mixer): the one with the highest depth draws, and on equal depth
// the one enabled last. The main camera is the first enabled camera tagged "MainCamera".
class Camera : public Component {
  public:
    float depth = 0.f;
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.f;
    bool clearToSky = true;
    Color backgroundColor = Color::fromBytes(135, 200, 235);

    void onEnable() override;
    void onDisable() override;

    glm::mat4 view() const;
    glm::mat4 projection(float aspect) const;
    // The world direction from the camera through a point of the picture (pixels of a screen of
    // `screen` pixels, y down).
    glm::vec3 directionThrough(glm::vec2 pixel, glm::vec2 screen) const;

    // The camera that draws this frame; null when none is enabled.
    static Camera* drawing();
    static Camera* main();

    static void describe(ClassBuilder<Camera>& c);

  private:
    std::uint64_t enabledOrder_ = 0;
};

}  // namespace engine
