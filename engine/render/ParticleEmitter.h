#pragma once

#include <glm/glm.hpp>
#include <random>
#include <vector>

#include "engine/component/Component.h"
#include "engine/core/Color.h"
#include "engine/reflect/Registry.h"

namespace engine {

// A simple particle effect: drill dust, sand puffs, water inflow, a blast, rain. Particles leave
// the object's position (or a box around it for rain) along its up axis with some spread, fall
// with gravity, and fade out over their life. Simulated in scaled time, so a frozen game holds
// its dust in the air.
class ParticleEmitter : public Component {
  public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float life;
    };

    float rate = 30.f;      // particles a second
    float lifetime = 1.5f;  // seconds
    float speed = 2.f;      // metres a second along the object's up
    float spread = 0.5f;    // 0 a straight jet, 1 a wide cone
    float size = 0.4f;      // metres across
    float gravity = -2.f;   // metres a second squared, along world Y
    Color startColor = Color::fromBytes(200, 170, 120, 200);
    Color endColor = Color::fromBytes(200, 170, 120, 0);
    glm::vec3 boxSize{0.f};  // spawn area (rain falls from a box above the camera)
    bool streaks = false;    // long thin drops instead of soft puffs
    int burst = 0;           // particles all at once when enabled (a blast)
    int maxParticles = 2000;

    void onEnable() override;
    void update() override;
    void step(float dt);

    const std::vector<Particle>& particles() const { return particles_; }

    static void describe(ClassBuilder<ParticleEmitter>& c);

  private:
    void spawn();

    std::vector<Particle> particles_;
    float owed_ = 0.f;
    std::minstd_rand random_{12345};
};

}  // namespace engine
