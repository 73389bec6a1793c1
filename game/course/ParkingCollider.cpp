/*
 * Counts entries of colliders that carry the sensor's own tag and fills a progress bar while the
 * shared count stands at 2. The second entry starts the fill coroutine; an exit lowers the count,
 * clears the bar and stops the coroutine. A full bar leads to completeParking, which reports to
 * the ParkingManager, zeroes the count and destroys the bay.
 */
#include "game/course/ParkingCollider.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "engine/ui/Image.h"
#include "game/core/GamePlayUIManager.h"
#include "game/course/ParkingManager.h"

namespace game {

namespace {

engine::Image* barOf(GamePlayUIManager* screen) {
    return screen ? screen->parkingProgressBar.get() : nullptr;
}

void showPanel(engine::Image* bar, bool shown) {
    if (bar && bar->object().parent())
        bar->object().parent()->setActive(shown);
}

}  // namespace

void ParkingCollider::describe(engine::ClassBuilder<ParkingCollider>& c) {
    c.doc("Parking bay sensor: both sensors held fill the progress bar in 2 seconds.");
    c.routine("FillProgressBar", &ParkingCollider::FillProgressBar);
}

void ParkingCollider::hookLevelReset() {
    if (!engine::Engine::exists())
        return;
    engine::scenes().addSceneLoadedHook([](engine::Scene&) { count = 0; });
}

void ParkingCollider::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag() != object().tag())
        return;
    // The cap means a further entry at 2 passes the check again; the fill is restarted but goes on
    // from the bar's present value.
    count = std::min(count + 1, 2);
    if (count != 2)
        return;
    stopFill();
    lastCoroutine = startRoutine(FillProgressBar(), "FillProgressBar");
}

void ParkingCollider::onTriggerExit(engine::Collider& other) {
    if (other.object().tag() != object().tag())
        return;
    // The floor matters because completeParking and a level load zero the count, and a body may
    // still leave afterwards.
    count = std::max(count - 1, 0);
    if (gpuic)
        hideBar();
    stopFill();
}

void ParkingCollider::stopFill() {
    if (lastCoroutine)
        stopRoutine(lastCoroutine);
    lastCoroutine = {};
}

void ParkingCollider::hideBar() {
    engine::Image* bar = barOf(gpuic.get());
    if (!bar)
        return;
    bar->setFillAmount(0.f);
    showPanel(bar, false);
}

// A bar that was interrupted keeps its value until a leaving body clears it.
engine::Routine ParkingCollider::FillProgressBar() {
    if (!gpuic)
        gpuic = engine::scenes().findFirst<GamePlayUIManager>(true);
    showPanel(barOf(gpuic.get()), true);
    for (;;) {
        engine::Image* bar = barOf(gpuic.get());
        // Checked every frame, since the count can be zeroed from elsewhere without stopping this
        // coroutine.
        if (count != 2 || !bar)
            co_return;
        if (bar->fillAmount() >= 1.f)
            break;
        // A frame of 0.1 s adds 0.05.
        bar->setFillAmount(bar->fillAmount() + engine::gameTime().deltaTime() * kFillRate);
        co_await engine::NextFrame{};
    }
    completeParking();
}

void ParkingCollider::completeParking() {
    hideBar();
    if (auto* manager = engine::scenes().findFirst<ParkingManager>())
        manager->OnParking();
    count = 0;
    if (engine::SceneObject* bay = object().parent())
        engine::scenes().destroy(*bay);
}

}  // namespace game
