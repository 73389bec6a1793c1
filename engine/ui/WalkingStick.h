#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/component/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/DragHandler.h"

namespace engine {

class SceneObject;

// The on-screen stick a walker is steered with: a round pad with a knob that follows the thumb
// as far as the rim. Pushed up, it walks away from the camera; sideways, across the picture. Its
// direction feeds the driving axes, so the walker (or a vehicle) reads it like the keys: up on
// `forwardAxis` ("Gas"), down on `backAxis` ("Brake"), sideways on `sideAxis` ("Steer").
// Let go, or hidden, it returns to the middle and every axis to exactly 0. It runs in real time,
// like the steering wheel.
class WalkingStick : public Component, public DragHandler {
  public:
    std::string sideAxis = "Steer";
    std::string forwardAxis = "Gas";
    std::string backAxis = "Brake";
    Ref<SceneObject> knob;   // the part that follows the thumb
    float deadZone = 0.12f;  // share of the way to the rim that still reads as rest

    // x to the right, y up (away from the camera), no longer than 1.
    glm::vec2 direction() const { return direction_; }
    bool held() const { return held_; }

    // Pushes the stick to the rim towards a compass angle on the screen: 0 up, 90 right.
    void PushAngle(float degrees);
    // Pushes it by a share of the way to the rim, in the picture's directions (x right, y up).
    void push(glm::vec2 offset);
    void Release();

    void onDisable() override;

    void beginDrag(glm::vec2 position, const UiRect& rect) override;
    void drag(glm::vec2 position, const UiRect& rect) override;
    void endDrag() override;

    static void describe(ClassBuilder<WalkingStick>& c);

  private:
    void publish();
    void placeKnob(glm::vec2 offset);
    float travel() const;
    std::string source() const;

    glm::vec2 direction_{0.f};
    bool held_ = false;
};

}  // namespace engine
