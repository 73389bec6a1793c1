#pragma once

#include <glm/glm.hpp>

namespace engine {
class SceneObject;
}

namespace game {

// The places a person on foot is sent to: a "Plant Area" where something is picked up or set
// down, and a "Wait Area" where he waits (by a builder, or safe from a blast).
class SiteAreas {
  public:
    SiteAreas() = delete;

    static constexpr const char* kPlantArea = "Plant Area";
    static constexpr const char* kWaitArea = "Wait Area";

    // Switches the area's box volume off, so it is met once.
    static void closeVolume(engine::SceneObject& area);
    // Turns a person standing upright to face a place on the ground, so he bends towards what he
    // picks up or sets down whichever way he walked in.
    static void face(engine::SceneObject& person, const glm::vec3& place);
};

}  // namespace game
