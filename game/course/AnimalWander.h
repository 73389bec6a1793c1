#pragma once

#include <memory>
#include <random>

#include "engine/anim/AnimationClip.h"
#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// An animal ambling about its enclosure: it stands for a while, picks a spot in its roaming area,
// turns and walks there, and stands again. The area is an object whose scale spans a rectangle
// in its own frame (x by z) laid inside the fences, and the animal never leaves it, so it never
// walks through a fence. Its clip player plays "walk" on the way and "idle" while it stands; an
// animal that has taken to the water (AnimalBehaviour's "swim") keeps swimming until it climbs
// out of the water again. Runs in scaled time: frozen play freezes the park's animals too.
class AnimalWander : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> area;
    float walkSpeed = 1.f;   // metres a second
    float swimSpeed = 0.f;   // metres a second in the water; 0 walks on at walkSpeed
    float turnSpeed = 90.f;  // degrees a second
    float restMin = 3.f;     // seconds standing between walks, at least
    float restMax = 8.f;     // and at most
    int seed = 0;            // 0: one of its own, from where it stands in the scene

    void start() override;
    void update() override;
    void onTriggerExit(engine::Collider& other) override;

    bool walking() const { return walking_; }
    const glm::vec3& target() const { return target_; }

    static void describe(engine::ClassBuilder<AnimalWander>& c);

  private:
    void rest();
    void setOff();
    void walk(float dt);
    void turnTowards(const glm::vec3& direction, float maxDegrees);
    void keepInside();
    bool swimming() const;
    void showGait();
    float random(float from, float to);

    std::mt19937 rng_;
    std::shared_ptr<engine::AnimationClip> landClip_;  // the clip it stands with on land
    glm::vec3 target_{0.f};
    float restLeft_ = 0.f;
    bool walking_ = false;
};

}  // namespace game
