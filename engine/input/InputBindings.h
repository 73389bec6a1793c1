#pragma once

#include <SDL.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A control of a game controller that an action can be bound to: a button, or one direction of a
// stick or trigger ("LeftStickLeft" is the left stick's x axis below zero).
struct PadControl {
    enum class Kind { Button, Axis };
    Kind kind = Kind::Button;
    int code = SDL_CONTROLLER_BUTTON_INVALID;  // an SDL_GameControllerButton or ...Axis
    int direction = 1;                         // an axis: +1 or -1 of SDL's reading
    bool operator==(const PadControl&) const = default;
};

// Names of keys and pad controls as the controls file and the player's stored bindings write
// them ("Up", "Left Shift"; "A", "RightTrigger", "LeftStickUp"), and as the settings show them.
std::optional<SDL_Scancode> keyNamed(std::string_view name);
std::string keyName(SDL_Scancode key);
std::optional<PadControl> padControlNamed(std::string_view name);
std::string padControlName(const PadControl& control);
std::string padControlLabel(const PadControl& control);

// One thing a player does with a key or a gamepad control: push an input axis one way, hold a
// button, or press back. Each action is one entry of assets/settings/controls.json.
struct InputAction {
    std::string name;   // "Gas", "SteerLeft": the id kept in the player's stored bindings
    std::string label;  // what the settings call it
    std::string group;  // "Drive", "Machine": within a group a key does one thing
    std::string axis;   // the axis it pushes to `value` ...
    float value = 1.f;
    std::string button;  // ... or the button it holds ...
    bool back = false;   // ... or the back key
    bool fixed = false;  // kept as it is: not offered for remapping
    std::vector<SDL_Scancode> keys;
    std::vector<PadControl> pads;
    std::vector<SDL_Scancode> defaultKeys;
    std::vector<PadControl> defaultPads;
};

// The table of actions with their keys and gamepad controls: the defaults from the controls file,
// then the player's own changes over them.
class InputBindings {
  public:
    static std::optional<InputBindings> load(const std::filesystem::path& file, std::string& error);
    static std::optional<InputBindings> parse(const nlohmann::json& doc,
                                              const std::string& fileName, std::string& error);

    const std::vector<InputAction>& actions() const { return actions_; }
    const InputAction* find(std::string_view action) const;
    // Sticks and triggers read exactly 0 inside this share of their travel.
    float stickDeadZone() const { return stickDeadZone_; }
    // Keys and pad controls that the game keeps for itself (back, full screen, the overlay).
    bool reserved(SDL_Scancode key) const;
    bool reserved(const PadControl& control) const;

    // The player's choice for one action. An action of the same group that held the key (or
    // control) takes this action's old one instead, so nothing is left doing two things at once.
    // False for an unknown or fixed action, or a reserved key.
    bool bindKey(std::string_view action, SDL_Scancode key);
    bool bindPad(std::string_view action, const PadControl& control);
    void resetToDefaults();

    // The player's changes as text for the preference store: one "action=name" line for each key
    // of an action that differs from its defaults ("action=" when it has none).
    std::string keyChanges() const;
    std::string padChanges() const;
    // Puts stored changes over the defaults. A line that names no action, a fixed action or no
    // key (a save from an older game) is left out with a warning.
    void applyKeyChanges(std::string_view text);
    void applyPadChanges(std::string_view text);

  private:
    InputAction* findMutable(std::string_view action);

    std::vector<InputAction> actions_;
    float stickDeadZone_ = 0.15f;
    std::vector<SDL_Scancode> reservedKeys_;
    std::vector<PadControl> reservedPads_;
};

}  // namespace engine
