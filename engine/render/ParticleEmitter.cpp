/*
 * Simulates a particle effect on the CPU. Enabling the component spawns the burst, then each
 * update passes the frame's time to step(), which moves the living, removes the expired and spawns
 * what the rate owes. Both paths go through spawn(), which enforces the cap.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void ParticleEmitter::onEnable() {
    for (int i = 0; i < burst; ++i)
        spawn();
}

void ParticleEmitter::update() {
    step(gameTime().deltaTime());
}

void ParticleEmitter::step(float dt) {
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes first, so the move below already uses this step's gravity.
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before room is measured, so their places can be refilled in the same
    // step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    // Whole particles owed this step, never more than there is room for: a big rate or a long
    // step spawns up to the cap instead of counting one by one.
    owed_ += rate * dt;
    // Lowering maxParticles below the live count gives zero room, not a negative number.
    const float room =
        static_cast<float>(std::max(0, maxParticles - static_cast<int>(particles_.size())));
    // Limiting to the room while still a float keeps the conversion to int in range.
    const int due = static_cast<int>(std::min(std::floor(owed_), room));
    for (int i = 0; i < due; ++i)
        spawn();
    // Only the fraction carries over: rate 30 and dt 0.05 owe 1.5, so one spawns and 0.5 waits.
    // Whole particles the cap refused are dropped, so no backlog bursts out later.
    owed_ = std::fmod(owed_, 1.f);
}

void ParticleEmitter::spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles)
        return;
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    const Transform& t = transform();
    // Half of boxSize to either side, along the world axes: the object's rotation does not turn
    // the box.
    const glm::vec3 offset =
        glm::vec3(unit(random_), unit(random_), unit(random_)) * boxSize * 0.5f;
    glm::vec3 dir = t.up() + spread * glm::vec3(unit(random_), unit(random_) * 0.3f, unit(random_));
    // A spread near 1 can almost cancel the up axis, and a zero vector cannot be normalized.
    if (glm::length(dir) < 1e-4f)
        dir = t.up();
    Particle p;
    p.position = t.position() + offset;
    // The factor runs from 0.4 to 1, so speed 2 gives 0.8 to 2.
    p.velocity = glm::normalize(dir) * speed * (0.7f + 0.3f * unit(random_));
    p.age = 0.f;
    // Between half and all of lifetime, so particles born together do not vanish together.
    p.life = lifetime * (0.75f + 0.25f * unit(random_));
    particles_.push_back(p);
}

void ParticleEmitter::describe(ClassBuilder<ParticleEmitter>& c) {
    c.doc("Dust, sand, water, blasts and rain: simple camera-facing particles.");
    c.field("rate", &ParticleEmitter::rate, "Particles a second").range(0, 100000);
    c.field("lifetime", &ParticleEmitter::lifetime, "Seconds each particle lives").range(0, 600);
    c.field("speed", &ParticleEmitter::speed, "Start speed along the object's up, m/s");
    c.field("spread", &ParticleEmitter::spread, "0 straight jet .. 1 wide cone");
    c.field("size", &ParticleEmitter::size, "Metres across");
    c.field("gravity", &ParticleEmitter::gravity, "Vertical acceleration, m/s2");
    c.field("startColor", &ParticleEmitter::startColor, "Colour when born");
    c.field("endColor", &ParticleEmitter::endColor, "Colour when it dies");
    c.field("boxSize", &ParticleEmitter::boxSize, "Spawn box around the object (rain)");
    c.field("streaks", &ParticleEmitter::streaks, "Thin falling streaks (rain) instead of puffs");
    c.field("burst", &ParticleEmitter::burst, "Particles at once when enabled (a blast)")
        .range(0, 100000);
    c.field("maxParticles", &ParticleEmitter::maxParticles, "Cap on live particles")
        .range(0, 100000);
}

}  // namespace engine
