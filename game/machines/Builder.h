#pragma once

#include <memory>
#include <string>

#include "engine/component/Component.h"
#include "engine/io/Prefab.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace game {

// A builder zone: it puts a structure up in front of the player, one piece every `delay` seconds
// from the spawn point, each flying to its own slot (the children of the layout, in order) by its
// AnimateObject. It starts at level start, when the right body enters its volume (once), or when
// told to; when every slot is filled it brings on the next objective and may complete the level.
class Builder : public engine::Component {
  public:
    bool playOnAwake = true;
    engine::Ref<engine::SceneObject> _props;
    std::shared_ptr<engine::Prefab> _prefab;
    engine::Ref<engine::SceneObject> _prefabPosition;
    std::string interactableTag = "Player";
    bool destroyInteractable = false;
    float delay = 2.f;
    bool enableCamera = false;
    engine::Ref<engine::SceneObject> nextObjective;
    bool destroyBuilder = false;
    bool destroyProps = false;
    float destroyWait = 4.f;
    bool completeLevelOnBuild = false;
    engine::Ref<engine::SceneObject> parent;
    int count = 0;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    void StartBuilding();
    void InstantiateObject();
    engine::Routine InstantiateObjectCoroutine();

    static void describe(engine::ClassBuilder<Builder>& c);

  private:
    // One building step; true when it was the completion step.
    bool buildStep();
    void spawnPiece(engine::SceneObject& slot);
    void complete();
    engine::SceneObject& piecesParent();
};

}  // namespace game
