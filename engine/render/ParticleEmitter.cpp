#include "engine/render/ParticleEmitter.h"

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
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    owed_ += rate * dt;
    while (owed_ >= 1.f) {
        spawn();
        owed_ -= 1.f;
    }
}

void ParticleEmitter::spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles)
        return;
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    const Transform& t = transform();
    const glm::vec3 offset =
        glm::vec3(unit(random_), unit(random_), unit(random_)) * boxSize * 0.5f;
    glm::vec3 dir = t.up() + spread * glm::vec3(unit(random_), unit(random_) * 0.3f, unit(random_));
    if (glm::length(dir) < 1e-4f)
        dir = t.up();
    Particle p;
    p.position = t.position() + offset;
    p.velocity = glm::normalize(dir) * speed * (0.7f + 0.3f * unit(random_));
    p.age = 0.f;
    p.life = lifetime * (0.75f + 0.25f * unit(random_));
    particles_.push_back(p);
}

void ParticleEmitter::describe(ClassBuilder<ParticleEmitter>& c) {
    c.doc("Dust, sand, water, blasts and rain: simple camera-facing particles.");
    c.field("rate", &ParticleEmitter::rate, "Particles a second");
    c.field("lifetime", &ParticleEmitter::lifetime, "Seconds each particle lives");
    c.field("speed", &ParticleEmitter::speed, "Start speed along the object's up, m/s");
    c.field("spread", &ParticleEmitter::spread, "0 straight jet .. 1 wide cone");
    c.field("size", &ParticleEmitter::size, "Metres across");
    c.field("gravity", &ParticleEmitter::gravity, "Vertical acceleration, m/s2");
    c.field("startColor", &ParticleEmitter::startColor, "Colour when born");
    c.field("endColor", &ParticleEmitter::endColor, "Colour when it dies");
    c.field("boxSize", &ParticleEmitter::boxSize, "Spawn box around the object (rain)");
    c.field("streaks", &ParticleEmitter::streaks, "Thin falling streaks (rain) instead of puffs");
    c.field("burst", &ParticleEmitter::burst, "Particles at once when enabled (a blast)");
    c.field("maxParticles", &ParticleEmitter::maxParticles, "Cap on live particles");
}

}  // namespace engine
