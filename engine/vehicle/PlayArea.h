#pragma once

#include <glm/glm.hpp>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// The part of the map where play happens: a box around its object (turned with it). A vehicle
// outside it has left the park or fallen through the ground, and VehicleRecovery puts it back.
class PlayArea : public Component {
  public:
    glm::vec3 center{0.f};  // in the object's own space
    glm::vec3 size{100.f, 20.f, 100.f};

    bool contains(const glm::vec3& world) const;
    // The play area of the loaded scenes, if there is one.
    static PlayArea* find();

    static void describe(ClassBuilder<PlayArea>& c);
};

}  // namespace engine
