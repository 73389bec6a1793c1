#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/component/Component.h"
#include "engine/io/Prefab.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/machines/MachineType.h"

namespace game {

// The rock drill's tool, a trigger volume: held against rocks of a group for three seconds it
// breaks every rock it touches, one a frame, leaving broken rock where it works, and shows how
// much of the group is left. When the whole group is gone the next task (`_parking`) comes on.
class Drill : public engine::Component {
  public:
    MachineType _machineType = MachineType::Drill;
    glm::vec3 _rotationSpeed{0.f, 150.f, 0.f};
    std::shared_ptr<engine::Prefab> _brokenRockPrefab;
    engine::Ref<engine::SceneObject> _parking;
    engine::Ref<engine::SceneObject> _particles;
    engine::Ref<engine::Image> _progressBar;
    std::shared_ptr<engine::AudioClip> _clip;
    engine::RoutineHandle lastCoroutine;
    int totalPickables = 0;
    std::vector<engine::Ref<engine::SceneObject>> interactiveObjects;
    bool done = false;

    // Seconds the tool must stay against the rocks before they break.
    static constexpr float kDrillSeconds = 3.f;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    engine::Routine BreakRock();

    static void describe(engine::ClassBuilder<Drill>& c);

  private:
    void restartBreaking();
    void stopBreaking();
    void breakOne(engine::SceneObject& rock);
    void finish();
    void showBar(bool shown);
};

}  // namespace game
