/*
 * Turns steady contact between a trigger volume and tagged rocks into a timed breaking run.
 * Entering and leaving contacts keep the list of touched rocks and restart or stop one routine,
 * which waits, then walks the list a rock a frame. A group is simply a rock's parent, so progress
 * comes from that parent's child count measured against the total fixed at first contact. The rock
 * that finds no sibling left sets `done`, which the routine reads a frame later to close the task.
 */
#include "game/machines/Drill.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Engine.h"
#include "game/core/SoundManager.h"

namespace game {

namespace {

constexpr const char* kRockTag = "Rock";

void shake(engine::SceneObject& rock, bool on) {
    if (auto* animator = rock.getComponent<engine::Animator>())
        animator->setBool("Vibrate", on);
}

// A rock without a parent gives 0, which `breakOne` treats like the last rock of a group.
std::size_t groupSize(const engine::SceneObject& rock) {
    return rock.parent() ? rock.parent()->childCount() : 0;
}

void stopLoopSound() {
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->StopLoop();
}

}  // namespace

void Drill::describe(engine::ClassBuilder<Drill>& c) {
    c.doc("Rock drill tool: three seconds against rocks breaks them, one a frame.");
    c.field("_machineType", &Drill::_machineType, "0 drill, 1 cutter (not read in play)");
    c.field("_rotationSpeed", &Drill::_rotationSpeed, "Not read in play");
    c.field("_brokenRockPrefab", &Drill::_brokenRockPrefab, "Spawned at the tool per broken rock");
    c.field("_parking", &Drill::_parking, "Next task, switched on when the group is gone");
    c.field("_particles", &Drill::_particles, "Dust, on while the tool touches a rock");
    c.field("_progressBar", &Drill::_progressBar, "Group progress; its parent is the bar panel");
    c.field("_clip", &Drill::_clip, "Drilling sound, the sound manager's loop");
    c.field("totalPickables", &Drill::totalPickables, "Rocks in the group, fixed at first contact");
    c.field("done", &Drill::done, "The last rock of the group is broken");
    c.routine("BreakRock", &Drill::BreakRock);
}

void Drill::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& rock = other.object();
    if (!rock.compareTag(kRockTag))
        return;
    engine::setActive(_particles, true);
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayLoop(_clip);
    shake(rock, true);
    // The size is one less than the child count: five rocks give 4. A lone rock gives 0, so the
    // next contact works it out again.
    if (totalPickables <= 0) {
        totalPickables = static_cast<int>(groupSize(rock)) - 1;
        showBar(true);
    }
    // A rock already listed is not added twice, but its contact still restarts the wait below.
    const bool known = std::any_of(interactiveObjects.begin(), interactiveObjects.end(),
                                   [&](const auto& r) { return r.get() == &rock; });
    if (!known)
        interactiveObjects.emplace_back(&rock);
    restartBreaking();
}

// Pulling away from any rock stops the breaking for all of them until the next contact.
void Drill::onTriggerExit(engine::Collider& other) {
    engine::SceneObject& rock = other.object();
    if (!rock.compareTag(kRockTag))
        return;
    stopLoopSound();
    engine::setActive(_particles, false);
    shake(rock, false);
    std::erase_if(interactiveObjects, [&](const auto& r) { return r.get() == &rock; });
    stopBreaking();
}

// Every new contact starts the three seconds over.
void Drill::restartBreaking() {
    // Stopping the old routine first keeps two of them from walking the same list.
    stopBreaking();
    lastCoroutine = startRoutine(BreakRock(), "BreakRock");
}

void Drill::stopBreaking() {
    if (lastCoroutine)
        stopRoutine(lastCoroutine);
    lastCoroutine = {};
}

// One rock a frame: each waits for the next frame, by when the one before has left its group, so
// the bar counts down one rock at a time.
engine::Routine Drill::BreakRock() {
    co_await engine::WaitSeconds{kDrillSeconds};
    engine::setActive(_particles, false);
    stopLoopSound();
    // Walked by index with the size read afresh each turn, since contacts can change the list
    // while the routine waits for a frame.
    for (std::size_t i = 0; i < interactiveObjects.size(); ++i) {
        if (engine::SceneObject* rock = interactiveObjects[i].get())
            breakOne(*rock);
        co_await engine::NextFrame{};
        // Read after the wait, so the task closes one frame after the last rock breaks; `finish`
        // clears the list on this path.
        if (done) {
            finish();
            co_return;
        }
    }
    interactiveObjects.clear();
}

// The broken rock appears at the tool's position, unrotated, not where the whole rock lay.
void Drill::breakOne(engine::SceneObject& rock) {
    if (_brokenRockPrefab)
        engine::scenes().instantiate(*_brokenRockPrefab, transform().position(),
                                     glm::quat(1, 0, 0, 0));
    // Read before the destroy below, while this rock is still in its group.
    const std::size_t children = groupSize(rock);
    if (children <= 1)
        done = true;
    // The rock still counts among the children here; an empty group shows an empty bar.
    if (_progressBar) {
        // With five rocks the total is 4, so the breaks show 3/4, 2/4, 1/4 and 0; the last one
        // gives -1/4, which the clamp turns into 0.
        const float left = totalPickables > 0 ? (static_cast<float>(children) - 2.f) /
                                                    static_cast<float>(totalPickables)
                                              : 0.f;
        _progressBar->setFillAmount(std::max(left, 0.f));
    }
    engine::scenes().destroy(rock);
}

void Drill::finish() {
    showBar(false);
    if (_progressBar)
        _progressBar->setFillAmount(0.f);
    engine::setActive(_parking, true);
    interactiveObjects.clear();
}

// Switches the bar's parent, so the whole panel goes with it; a bar without a parent is left as it
// is.
void Drill::showBar(bool shown) {
    if (_progressBar && _progressBar->object().parent())
        _progressBar->object().parent()->setActive(shown);
}

}  // namespace game
