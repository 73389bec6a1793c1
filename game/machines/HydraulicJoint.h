#pragma once

namespace engine {
class Transform;
}

namespace game {

// How a machine's joint answers its axis: like a hydraulic ram, its speed ramps up to the held
// rate over `rampSeconds` and back to rest as quickly, so a key press never jerks the load on
// the arm. Keys, pads and a gamepad all give the same top rate; a half-pushed stick gives half.
// Every machine keeps one per joint and steps it once a frame.
class HydraulicJoint {
  public:
    static constexpr float kRampSeconds = 0.15f;
    enum class About { X, Y, Z };
    // What a linear joint moves: its local position (a telescope, a trolley) or its local scale
    // (a hoist wire's length).
    enum class Along { Position, Scale };

    // One frame of a rotary joint, the way every machine turns one: the step at the rate a
    // designer gives (degrees a frame at 60 frames a second), cushioned at the ends, the joint
    // turned by the machine convention within min..max (MachineJoints). Returns the angle.
    float turn(engine::Transform& joint, About axis, float held, float ratePerFrameAt60,
               float minAngle, float maxAngle);

    // One step of a linear joint, the way every machine slides one: component (0 x, 1 y, 2 z)
    // of the local position or scale at `topRate` units a second at full deflection, cushioned
    // at the ends and held within min..max. Returns the value written.
    float slide(engine::Transform& joint, Along what, int component, float held, float topRate,
                float min, float max);

    // The distance (degrees or metres) the joint travels this frame with `held` (-1..1) on its
    // axis, `topRate` a second at full deflection, over `seconds`. The ramp is integrated
    // exactly, so the same hold travels the same at 20, 30 or 60 frames a second.
    float step(float held, float topRate, float seconds, float rampSeconds = kRampSeconds);

    // The held value with the ram's end cushions: a joint moving towards an end of its travel
    // (`value` within min..max) lets go in time to come to rest there, as a hydraulic ram
    // cushions its last stretch, so reaching a limit never throws the load.
    float cushioned(float held, float value, float min, float max, float topRate,
                    float rampSeconds = kRampSeconds) const;
    // After the step has been applied and clamped: a joint that has run into the end of its
    // travel stands, so a reversal starts from rest instead of waiting for the ram to turn.
    void stopAtEnds(float value, float min, float max);

    // -1..1: the share of the top rate the joint is moving at.
    float drive() const { return drive_; }
    void stop() { drive_ = 0.f; }

  private:
    float drive_ = 0.f;
};

}  // namespace game
