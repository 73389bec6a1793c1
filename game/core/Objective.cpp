/*
 * Runs one scripted cut as a coroutine: a fade-in plays, the controls are swapped and objects
 * moved, then a fade-out plays and the next objective text appears. Both start and a trigger
 * contact go through ShowNextObjective, which does nothing unless fadeScene is set. The routine
 * and the delayed completion are started by name, so the strings passed here have to match the
 * names registered in describe.
 */
#include "game/core/Objective.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/TextLabel.h"
#include "game/core/EventManager.h"

namespace game {

using engine::Ref;
using engine::SceneObject;

namespace {

void setAll(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const auto& o : objects) {
        if (o)
            o->setActive(active);
    }
}

// Shows a fade overlay and tells how long its animation runs.
float showFade(const Ref<SceneObject>& fade) {
    // An unset overlay gives a zero wait, so a step without fades still does its swap and shows
    // its text.
    if (!fade)
        return 0.f;
    fade->setActive(true);
    auto* animator = fade->getComponent<engine::Animator>();
    // An overlay without an animator is still switched on, but adds no waiting time.
    return animator ? animator->currentStateLength(0) : 0.f;
}

}  // namespace

void Objective::describe(engine::ClassBuilder<Objective>& c) {
    c.doc("Objective step: fades, control switch, placements and the next objective text.");
    c.field("playOnAwake", &Objective::playOnAwake, "Start the step when the component starts");
    c.field("isTrigger", &Objective::isTrigger, "Scene flag only");
    c.field("playerTag", &Objective::playerTag, "Tag of the body that starts the step");
    c.field("previousTaskControls", &Objective::previousTaskControls, "Hidden at the cut");
    c.field("currentTaskControls", &Objective::currentTaskControls, "Shown at the cut");
    c.field("fadeScene", &Objective::fadeScene, "The step runs only when set");
    c.field("fadeIn", &Objective::fadeIn, "Fade-in overlay with an animator");
    c.field("fadeOut", &Objective::fadeOut, "Fade-out overlay with an animator");
    c.field("objectivePanel", &Objective::objectivePanel, "Panel for the next objective text");
    c.field("nextObjective", &Objective::nextObjective, "Text of the new objective");
    c.field("objectsToReposition", &Objective::objectsToReposition, "Moved at the cut");
    c.field("objectsNewPosition", &Objective::objectsNewPosition, "Their new placements");
    c.field("completeLevel", &Objective::completeLevel, "The last step of the level");
    c.field("levelCompleteDuration", &Objective::levelCompleteDuration,
            "Seconds from the end of the cut to level complete");
    c.method("ShowNextObjective", &Objective::ShowNextObjective, "Start the step");
    c.method("LevelComplete", &Objective::LevelComplete);
    c.routine("NextObjective", &Objective::NextObjective);
}

void Objective::start() {
    if (playOnAwake)
        ShowNextObjective();
}

void Objective::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(playerTag))
        ShowNextObjective();
    if (object().childCount() > 0)
        object().child(0)->setActive(false);
}

void Objective::ShowNextObjective() {
    if (fadeScene)
        startRoutine("NextObjective");
}

engine::Routine Objective::NextObjective() {
    // The swap waits until the fade-in has run its length, and that overlay stays on until the
    // objects are in place.
    co_await engine::WaitSeconds{showFade(fadeIn)};
    setAll(previousTaskControls, false);
    setAll(currentTaskControls, true);
    // The lists are paired by index and the shorter one sets the end: with three objects and two
    // placements, the third object stays where it is. A pair with an unset reference is skipped
    // without shifting the others.
    for (std::size_t i = 0; i < objectsToReposition.size() && i < objectsNewPosition.size(); ++i) {
        SceneObject* moved = objectsToReposition[i].get();
        SceneObject* target = objectsNewPosition[i].get();
        if (!moved || !target)
            continue;
        moved->transform().setPosition(target->transform().position());
        moved->transform().setRotation(target->transform().rotation());
    }
    if (fadeIn)
        fadeIn->setActive(false);
    co_await engine::WaitSeconds{showFade(fadeOut)};
    if (fadeOut)
        fadeOut->setActive(false);
    if (objectivePanel) {
        objectivePanel->setActive(true);
        if (auto* label = objectivePanel->getComponentInChildren<engine::TextLabel>(true))
            label->text = nextObjective;
    }
    // The delay starts after both fades: fades of 1 s and 2 s with a duration of 3 s complete the
    // level about 6 s after the step began.
    if (completeLevel)
        invoke("LevelComplete", levelCompleteDuration);
}

void Objective::LevelComplete() {
    engine::Log::info("level Complete");
    // Without an event manager the completion is only logged.
    if (EventManager* events = EventManager::Instance.get())
        events->LevelCompleteEvent();
}

}  // namespace game
