/*
 * Runs a stone feeder from the moment it is enabled. onEnable starts two things side by side: a
 * repeating call that releases stones, and the Wait routine that times the run. They meet only in
 * the static `done_`, which Wait sets and CollectStones checks. The flag outlives a scene, so the
 * scene-loaded hook clears it for the next level.
 */
#include "game/machines/StoneCollector.h"

#include "engine/anim/Animator.h"
#include "engine/platform/Engine.h"
#include "game/core/EventManager.h"
#include "game/course/TextureOffsetChagne.h"

namespace game {

void StoneCollector::describe(engine::ClassBuilder<StoneCollector>& c) {
    c.doc("Stone feeder: releases stones onto its running belt for a time, then completes.");
    c.field("_stonePrefab", &StoneCollector::_stonePrefab, "The stone that is released");
    c.field("_stonePosition", &StoneCollector::_stonePosition, "Where stones appear");
    c.field("_time", &StoneCollector::_time, "Seconds the feeder runs");
    c.field("_textureOffsetMeshes", &StoneCollector::_textureOffsetMeshes,
            "Belt surfaces, scrolling while the feeder runs");
    c.method("CollectStones", &StoneCollector::CollectStones, "Release one stone unless done");
    c.routine("Wait", &StoneCollector::Wait);
}

void StoneCollector::hookLevelReset() {
    if (!engine::Engine::exists())
        return;
    engine::scenes().addSceneLoadedHook([](engine::Scene&) { ResetForNewRun(); });
}

// The repeating call is never cancelled: once the feeder is done each call lets out nothing.
void StoneCollector::onEnable() {
    runBelts(true);
    CollectStones();
    // With `_time` at 15, stones come at 0 seconds and then at 3, 4 and so on up to 14, which
    // makes 13 before the time is up.
    invokeRepeating("CollectStones", kFirstRepeatSeconds, kRepeatSeconds);
    startRoutine("Wait");
}

void StoneCollector::CollectStones() {
    // `done_` belongs to the class, so with two feeders the first to run out of time ends the
    // releases of both.
    if (done_ || !_stonePrefab || !_stonePosition)
        return;
    const engine::Transform& at = _stonePosition->transform();
    engine::scenes().instantiate(*_stonePrefab, at.position(), at.rotation());
}

engine::Routine StoneCollector::Wait() {
    co_await engine::WaitSeconds{_time};
    // Set before the belts stop, so no stone is released onto a belt that stands still.
    done_ = true;
    runBelts(false);
    if (auto* animator = object().getComponent<engine::Animator>())
        animator->setEnabled(true);
    // Leaves the animation time to be seen before the completion event is raised.
    co_await engine::WaitSeconds{kClosingShotSeconds};
    if (EventManager* events = EventManager::Instance.get())
        events->LevelCompleteEvent();
}

void StoneCollector::runBelts(bool running) {
    for (const auto& belt : _textureOffsetMeshes) {
        if (belt)
            belt->setEnabled(running);
    }
}

}  // namespace game
