/*
 * Builds a controls page from the input service's actions and lets the player rebind them. Start
 * creates a row per action that is not fixed, and showBindings redraws every row from the current
 * bindings. A press on a row's button calls CaptureKey or CapturePad, which marks the action as
 * waiting and starts a capture on the device; update then polls for the result, applies it and
 * redraws. The waiting action is held in capturing_, and capturingPad_ tells which of its two
 * buttons waits.
 */
#include "game/frontend/BindingList.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/input/InputDevices.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/MenuActions.h"
#include "game/frontend/PlayerControls.h"

namespace game {
namespace {

engine::InputDevices* devices() {
    return engine::Engine::current().service<engine::InputDevices>();
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Replaces only the first token; a text without one comes back unchanged. "Press a key for
// {action}" with the label "Jump" gives "Press a key for Jump".
std::string withAction(std::string text, const std::string& label) {
    const std::string token = "{action}";
    if (auto at = text.find(token); at != std::string::npos)
        text.replace(at, token.size(), label);
    return text;
}

// Returns null when the row, the descendant or its label is absent.
engine::TextLabel* labelAt(engine::SceneObject* row, const char* path) {
    engine::SceneObject* o = row ? row->findDescendant(path) : nullptr;
    return o ? o->getComponent<engine::TextLabel>() : nullptr;
}

}  // namespace

void BindingList::describe(engine::ClassBuilder<BindingList>& c) {
    c.doc("Keys and gamepad page: a row per action; press one to choose its key or control.");
    c.field("rowPrefab", &BindingList::rowPrefab, "One action's row: Label, Key/Text, Pad/Text");
    c.field("columns", &BindingList::columns, "Row columns, each named after an action group");
    c.field("rowSpacing", &BindingList::rowSpacing, "Reference pixels from one row to the next");
    c.field("hint", &BindingList::hint, "The line that says what to do");
    c.field("idleHint", &BindingList::idleHint, "Hint while nothing is being chosen");
    c.field("keyHint", &BindingList::keyHint, "Hint while waiting for a key; {action} is named");
    c.field("padHint", &BindingList::padHint, "Hint while waiting for a pad control");
    c.field("keyPrompt", &BindingList::keyPrompt, "Shown on the key being chosen");
    c.field("padPrompt", &BindingList::padPrompt, "Shown on the pad control being chosen");
    c.field("nothingBound", &BindingList::nothingBound, "Shown for an action with nothing bound");
    c.field("waitingColor", &BindingList::waitingColor, "The button waiting for a press");
    c.method("CaptureKey", &BindingList::CaptureKey, "Wait for the key of this action");
    c.method("CapturePad", &BindingList::CapturePad, "Wait for the gamepad control of this action");
    c.method("ResetToDefaults", &BindingList::ResetToDefaults, "Every key and control as shipped");
    c.method("StopCapture", &BindingList::StopCapture, "Stop waiting, change nothing");
}

void BindingList::start() {
    buildRows();
    showBindings();
}

void BindingList::onEnable() {
    // Enabling can come before start has built the rows; start then draws them itself.
    if (built_)
        showBindings();
}

void BindingList::onDisable() {
    StopCapture();
}

void BindingList::buildRows() {
    // Set even when the build gives up below, so onEnable still refreshes the hint.
    built_ = true;
    engine::InputDevices* input = devices();
    if (!input || !rowPrefab || columns.empty())
        return;
    // One row counter per column, so each column fills from its own top whatever order the groups
    // come in.
    std::vector<int> rowsIn(columns.size(), 0);
    for (const engine::InputAction& a : input->bindings().actions()) {
        const std::size_t column = columnFor(a.group);
        // A fixed action gets no row and uses up no place in its column.
        if (!a.fixed && columns[column])
            addRow(a, *columns[column], rowsIn[column]++);
    }
}

void BindingList::addRow(const engine::InputAction& a, engine::SceneObject& column, int index) {
    engine::SceneObject* row =
        engine::scenes().instantiate(*rowPrefab, {}, glm::quat(1, 0, 0, 0), &column);
    if (!row)
        return;
    // The name is the link back to the action: showBindings looks up the bindings by it, so
    // renaming a row would stop its updates.
    row->setName(a.name);
    if (auto* rect = row->getComponent<engine::RectTransform>())
        rect->anchoredPosition.y = rowSpacing * static_cast<float>(index);
    engine::SceneObject* key = row->findChild("Key");
    // Remembers the normal colour before any button is tinted, so showButton can put it back. The
    // Key image's colour serves the Pad button too.
    if (auto* image = key ? key->getComponent<engine::Image>() : nullptr)
        buttonColor_ = image->color;
    setText(labelAt(row, "Label"), a.label);
    wire(*row, "Key", "CaptureKey", a.name);
    wire(*row, "Pad", "CapturePad", a.name);
}

// The column named after the group; an action of a group no column is named after goes to the
// first column.
std::size_t BindingList::columnFor(const std::string& group) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] && columns[i]->name() == group)
            return i;
    }
    engine::Log::warning("no column of the controls page is called \"" + group + "\"");
    return 0;
}

// Adds a click call that carries the method's name and the action's name. The method names have to
// match those registered in describe.
void BindingList::wire(engine::SceneObject& row, const char* child, const char* method,
                       const std::string& action) {
    engine::SceneObject* o = row.findChild(child);
    auto* button = o ? o->getComponent<engine::Button>() : nullptr;
    if (button)
        button->onClick.calls.push_back({engine::Ref<engine::Component>(this), method, action});
}

void BindingList::showBindings() {
    engine::InputDevices* input = devices();
    if (!input)
        return;
    for (const auto& column : columns) {
        for (std::size_t i = 0; column && i < column->childCount(); ++i) {
            engine::SceneObject* row = column->child(i);
            const engine::InputAction* a = input->bindings().find(row->name());
            // A column may hold children that are not rows; a name that matches no action is
            // passed over.
            if (!a)
                continue;
            std::string keys, pads;
            // Two keys named "w" and "up" are shown as "W / UP"; the separator is left out before
            // the first.
            for (SDL_Scancode k : a->keys)
                keys += (keys.empty() ? "" : " / ") + upper(engine::keyName(k));
            for (const engine::PadControl& p : a->pads)
                pads += (pads.empty() ? "" : " / ") + engine::padControlLabel(p);
            // An empty capturing_ equals no name, so no button shows a prompt while nothing waits.
            const bool here = capturing_ == a->name;
            showButton(row->findChild("Key"), here && !capturingPad_ ? keyPrompt : keys,
                       here && !capturingPad_);
            showButton(row->findChild("Pad"), here && capturingPad_ ? padPrompt : pads,
                       here && capturingPad_);
        }
    }
    const engine::InputAction* a = capturing_ ? input->bindings().find(*capturing_) : nullptr;
    setText(hint.get(), !a ? idleHint : withAction(capturingPad_ ? padHint : keyHint, a->label));
}

void BindingList::showButton(engine::SceneObject* button, const std::string& text, bool waiting) {
    if (!button)
        return;
    setText(labelAt(button, "Text"), text.empty() ? nothingBound : text);
    if (auto* image = button->getComponent<engine::Image>())
        image->color = waiting ? waitingColor : buttonColor_;
}

void BindingList::CaptureKey(std::string action) {
    begin(action, false);
}

void BindingList::CapturePad(std::string action) {
    begin(action, true);
}

// Starting on a second action while one waits just replaces capturing_; the redraw gives the first
// button its binding and colour back.
void BindingList::begin(const std::string& action, bool pad) {
    SoundManager::Click();
    engine::InputDevices* input = devices();
    if (!input || !input->bindings().find(action))
        return;
    capturing_ = action;
    capturingPad_ = pad;
    input->beginCapture(pad ? engine::InputDevices::CaptureDevice::Gamepad
                            : engine::InputDevices::CaptureDevice::Keyboard);
    showBindings();
}

void BindingList::StopCapture() {
    // Also reached from onDisable and ResetToDefaults, where usually nothing waits; the device and
    // the page are then left alone.
    if (!capturing_)
        return;
    if (engine::InputDevices* input = devices())
        input->cancelCapture();
    capturing_.reset();
    showBindings();
}

// The press the player made while the page waited: it becomes the action's key or control.
void BindingList::update() {
    engine::InputDevices* input = devices();
    if (!capturing_ || !input)
        return;
    const auto captured = input->takeCaptured();
    if (!captured)
        return;
    // Copied before the reset, because the edit below still needs the name. The capturingPad_ flag
    // is not touched by the reset and still tells which kind was asked for.
    const std::string action = *capturing_;
    capturing_.reset();
    // A cancelled capture ends the wait and leaves the bindings as they were.
    if (!captured->cancelled) {
        change([&](engine::InputBindings& b) {
            return capturingPad_ ? b.bindPad(action, captured->pad)
                                 : b.bindKey(action, captured->key);
        });
    }
    showBindings();
}

void BindingList::ResetToDefaults() {
    SoundManager::Click();
    // The wait ends first, so a press made after the reset cannot be taken as a new binding.
    StopCapture();
    change([](engine::InputBindings& b) {
        b.resetToDefaults();
        return true;
    });
    showBindings();
}

// Applies an edit to a copy of the bindings. If the edit returns false, the copy is dropped, and
// neither the stored nor the active bindings change.
void BindingList::change(const std::function<bool(engine::InputBindings&)>& edit) {
    engine::InputDevices* input = devices();
    if (!input)
        return;
    engine::InputBindings bindings = input->bindings();
    if (!edit(bindings))
        return;
    // Stored before the move below, which gives the copy's contents away.
    storePlayerBindings(bindings);
    input->setBindings(std::move(bindings));
}

}  // namespace game
