#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component/Component.h"
#include "engine/core/Color.h"
#include "engine/io/Prefab.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/TextLabel.h"

namespace engine {
class InputBindings;
struct InputAction;
}  // namespace engine

namespace game {

// The keys-and-gamepad page: a row for every action of the player's controls (one spawned from
// `rowPrefab` for each action of settings/controls.json that can be remapped, in the column named
// after its group), showing its key and its gamepad control. Pressing either waits for the next
// key or control the player presses ("press a key"), which then does that action; Escape, or
// pressing another row, cancels. The reset puts every default back. Every change is stored at
// once and plays at once.
class BindingList : public engine::Component {
  public:
    std::shared_ptr<engine::Prefab> rowPrefab;  // children "Label", "Key/Text", "Pad/Text"
    std::vector<engine::Ref<engine::SceneObject>> columns;  // named after the groups
    float rowSpacing = 56.f;
    engine::Ref<engine::TextLabel> hint;
    std::string idleHint = "Choose a key or a gamepad control to change it.";
    std::string keyHint = "Press a key for {action}.  Escape cancels.";
    std::string padHint = "Press a button or push a stick for {action}.  Escape cancels.";
    std::string keyPrompt = "PRESS A KEY";
    std::string padPrompt = "PRESS ON THE PAD";
    std::string nothingBound = "-";
    engine::Color waitingColor = engine::Color::fromBytes(0xFF, 0x80, 0x18);  // the one waiting

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void CaptureKey(std::string action);
    void CapturePad(std::string action);
    void ResetToDefaults();
    void StopCapture();

    static void describe(engine::ClassBuilder<BindingList>& c);

  private:
    void buildRows();
    void addRow(const engine::InputAction& action, engine::SceneObject& column, int index);
    std::size_t columnFor(const std::string& group) const;
    void wire(engine::SceneObject& row, const char* child, const char* method,
              const std::string& action);
    void showBindings();
    void begin(const std::string& action, bool pad);
    void change(const std::function<bool(engine::InputBindings&)>& edit);

    void showButton(engine::SceneObject* button, const std::string& text, bool waiting);

    bool built_ = false;
    engine::Color buttonColor_;  // a row button's own colour, from the row prefab
    std::optional<std::string> capturing_;
    bool capturingPad_ = false;
};

}  // namespace game
