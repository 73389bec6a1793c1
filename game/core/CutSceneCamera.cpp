/*
 * Takes the screen in awake and gives it back after the timeline's length. awake remembers the
 * level manager's object and the canvases it finds before switching them off, and start schedules
 * ResetCamera, which works from those stored references and then deactivates the cut-scene's own
 * object.
 */
#include "game/core/CutSceneCamera.h"

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "game/ads/Ads_Analytics.h"
#include "game/core/GamePlayManager.h"

namespace game {

void CutSceneCamera::describe(engine::ClassBuilder<CutSceneCamera>& c) {
    c.doc("Intro cut-scene: holds the level manager and hides the screens for its timeline.");
    c.field("playableTimeline", &CutSceneCamera::playableTimeline, "The cut-scene's timeline");
    c.method("ResetCamera", &CutSceneCamera::ResetCamera, "Give the screen back");
}

void CutSceneCamera::awake() {
    // Kept as a reference, so that ResetCamera need not search for an object that is inactive by
    // then.
    if (auto* manager = engine::scenes().findFirst<GamePlayManager>())
        gamePlayManager = &manager->object();
    canvas.clear();
    for (auto* c : engine::scenes().findAll<engine::Canvas>(true))
        canvas.emplace_back(c);
    if (gamePlayManager)
        gamePlayManager->setActive(false);
    for (auto& c : canvas)
        c->setEnabled(false);
    if (Ads_Analytics* a = Ads_Analytics::Instance.get())
        a->HideBanner();
}

void CutSceneCamera::start() {
    // Without a timeline the length is 0, so ResetCamera is still scheduled and the screens do not
    // stay hidden.
    const double length = playableTimeline ? playableTimeline->duration() : 0.0;
    invoke("ResetCamera", static_cast<float>(length));
}

void CutSceneCamera::ResetCamera() {
    engine::Log::info("Gameplay Started");
    if (gamePlayManager)
        gamePlayManager->setActive(true);
    for (auto& c : canvas) {
        // A canvas can be destroyed while the cut-scene runs, so each reference is tested again.
        if (c)
            c->setEnabled(true);
    }
    object().setActive(false);
}

}  // namespace game
