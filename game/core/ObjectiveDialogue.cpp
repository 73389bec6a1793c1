/*
 * Ties a panel's visibility and label text to this component's enabled state, with enabling and
 * disabling both going through show.
 */
#include "game/core/ObjectiveDialogue.h"

#include "engine/ui/TextLabel.h"

namespace game {

void ObjectiveDialogue::describe(engine::ClassBuilder<ObjectiveDialogue>& c) {
    c.doc("Shows a fixed text in the objective panel while enabled.");
    c.field("objectivePanel", &ObjectiveDialogue::objectivePanel, "Panel with a text label");
    c.field("dialogue", &ObjectiveDialogue::dialogue, "The text shown");
}

void ObjectiveDialogue::onEnable() {
    show(true, dialogue);
}

void ObjectiveDialogue::onDisable() {
    show(false, std::string());
}

void ObjectiveDialogue::show(bool visible, const std::string& text) {
    if (!objectivePanel)
        return;
    objectivePanel->setActive(visible);
    // The label is written on hiding too, so the old dialogue doesn't stay in a panel that others
    // may show again.
    if (auto* label = objectivePanel->getComponentInChildren<engine::TextLabel>(true))
        label->text = text;
}

}  // namespace game
