#pragma once

#include "engine/anim/Animator.h"
#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Walker;
}

namespace game {

// The charge task of the person the player walks. He carries the charge to the "Plant Area" and
// kneels to set it down (the animator's "Plant Bomb"; the clip calls PlaceBomb the moment it
// touches the ground), then walks back to the "Wait Area", where the blast cut-scene plays; the
// level is complete 0.4 s before it ends. While he kneels or watches he does not walk, whatever
// the player holds.
class PlantBomb : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> bomb;
    engine::Ref<engine::SceneObject> bombPosition;
    engine::Ref<engine::SceneObject> blastCutScene;  // with a TimelinePlayer
    engine::Ref<engine::SceneObject> waitArea;
    engine::Ref<engine::SceneObject> characterJoystick;
    engine::Ref<engine::Animator> anim;

    // The level completes this long before the cut-scene ends.
    static constexpr float kCompleteBeforeEnd = 0.4f;

    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;

    void PlaceBomb();
    void LevelComplete();

    static void describe(engine::ClassBuilder<PlantBomb>& c);

  private:
    void plantAt(engine::SceneObject& area);
    void watchFrom(engine::SceneObject& area);
    void setWalking(bool walking);
    engine::Animator* animator() const;
};

}  // namespace game
