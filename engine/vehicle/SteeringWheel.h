#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/DragHandler.h"

namespace engine {

// The on-screen steering wheel. The player grabs it and turns it; let go, it springs back to the
// middle. Its angle feeds the "Steer" axis (full lock = 1). It runs in real time, so the wheel
// still springs back while play is frozen. A finger turns it by going round its centre.
class SteeringWheel : public Component, public DragHandler {
  public:
    std::string axis = "Steer";
    float maxAngle = 270.f;     // degrees of wheel turn for full lock
    float returnSpeed = 540.f;  // degrees per second back to the middle when let go

    void Grab();
    // Turns the held wheel to this angle (positive: clockwise, to the right).
    void Turn(float degrees);
    void Release();
    float angle() const { return angle_; }
    bool held() const { return held_; }

    void update() override;
    void onDisable() override;

    void beginDrag(glm::vec2 position, const UiRect& rect) override;
    void drag(glm::vec2 position, const UiRect& rect) override;
    void endDrag() override;

    static void describe(ClassBuilder<SteeringWheel>& c);

  private:
    void publish();
    std::string source() const;

    float angle_ = 0.f;
    bool held_ = false;
    float fingerAngle_ = 0.f;  // where the finger was round the centre, degrees clockwise
};

}  // namespace engine
