#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/component/Component.h"
#include "engine/reflect/CallList.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

// The carrying tool of a crane, a trigger volume. With the tag "Sand" it is a grab that scoops a
// heap piece by piece, with a bar of what is left, and the level is complete when the heap is
// gone. With the tag "Pipe" it is a hook that takes one pipe at a time and sets it into the
// see-through placeholder of the same texture, which turns solid; `maxPickables` placed pipes
// complete the level. A level hears each pipe taken on and each one laid (its hints), and may
// end the task with a closing shot of its own instead of completing at once.
//
// A grab that feeds a hopper (`hopper` set, a crusher's mouth) carries what it scoops instead:
// it closes on up to `capacity` pieces, shows `carrying` while it holds them, and when it comes
// into the hopper's volume lets them go as the next items of `loads` (the crusher's group), which
// fall in. The heap's end then runs `onHeapGone` and leaves the completion to the hopper's
// machine.
class Pickable : public engine::Component {
  public:
    bool destroyAfterTime = true;
    std::string pickableObjectTag = "Sand";
    // Sand: the effect copied at each scoop. Pipes: the attach point a carried pipe takes.
    engine::Ref<engine::SceneObject> prefabInstance;
    int maxPickables = 5;
    std::shared_ptr<engine::AudioClip> clip;
    int objectCount = 0;
    engine::Ref<engine::SceneObject> pickable;
    int totalPickables = 0;
    engine::Ref<engine::Image> progressBar;
    // Pipes: run when a pipe is taken on, and when one is laid with more still to lay.
    engine::CallList onPicked;
    engine::CallList onPlaced;
    // Run in place of the level-complete event when the task is done (the last pipe laid, the
    // heap used up), for a closing shot that completes the level itself; empty: complete at once.
    engine::CallList onComplete;
    engine::Ref<engine::SceneObject> hopper;
    engine::Ref<engine::SceneObject> loads;
    int capacity = 2;
    std::vector<engine::Ref<engine::SceneObject>> carrying;
    engine::CallList onLoaded;
    engine::CallList onEmptied;
    engine::CallList onHeapGone;
    int carried = 0;

    // Seconds a scoop's effect stays before it is removed.
    static constexpr float kEffectSeconds = 1.f;
    // "_Mode" of the standard shader: a solid pipe and a see-through placeholder.
    static constexpr float kOpaqueMode = 0.f;
    static constexpr float kPlaceholderMode = 2.f;
    // Metres between the pieces a grab lets go of together.
    static constexpr float kDropSpacing = 0.45f;

    void onTriggerEnter(engine::Collider& other) override;

    // Makes a see-through placeholder's material a solid one.
    static void SetupMaterialWithBlendMode(engine::Material& material);

    static void describe(engine::ClassBuilder<Pickable>& c);

  private:
    bool sandMode() const { return pickableObjectTag == "Sand"; }
    bool isHopper(const engine::SceneObject& entering) const;
    void scoop(engine::SceneObject& piece);
    void takeIntoGrab(engine::SceneObject& piece);
    void emptyIntoHopper();
    void letGo(int pieces);
    void showCarrying(bool shown);
    void showScoop(const engine::SceneObject& piece);
    void heapUsedUp(engine::SceneObject& heap);
    void handlePipe(engine::SceneObject& pipe);
    void place(engine::SceneObject& placeholder, engine::Material& look);
    void pick(engine::SceneObject& pipe);
    void completeLevel();

    bool heapGone_ = false;
};

}  // namespace game
