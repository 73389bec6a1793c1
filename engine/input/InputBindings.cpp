/*
 * Keeps the table that ties keys and gamepad controls to actions. load() reads a JSON file and
 * hands it to parse(), which stops at the first bad entry and otherwise fills each action's
 * current and default lists alike. bindKey() and bindPad() then change the current lists,
 * keyChanges() and padChanges() write out the actions that differ from their defaults, and
 * applyKeyChanges() and applyPadChanges() read such text back. Keys and pads share template
 * helpers that take the list as a member pointer. Reserved controls and fixed actions are refused
 * on both routes.
 */
#include "engine/input/InputBindings.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct NamedPadControl {
    const char* name;
    const char* label;
    PadControl control;
};

// Equality compares direction too, so each button carries 1, as in the controls padButton() builds
// for a capture; with another number namedPad() would not find them.
constexpr PadControl button(SDL_GameControllerButton b) {
    return {PadControl::Kind::Button, b, 1};
}
constexpr PadControl axis(SDL_GameControllerAxis a, int direction) {
    return {PadControl::Kind::Axis, a, direction};
}

// SDL's sticks read positive to the right and downwards.
constexpr std::array kPadControls{
    NamedPadControl{"A", "A", button(SDL_CONTROLLER_BUTTON_A)},
    NamedPadControl{"B", "B", button(SDL_CONTROLLER_BUTTON_B)},
    NamedPadControl{"X", "X", button(SDL_CONTROLLER_BUTTON_X)},
    NamedPadControl{"Y", "Y", button(SDL_CONTROLLER_BUTTON_Y)},
    NamedPadControl{"Back", "BACK", button(SDL_CONTROLLER_BUTTON_BACK)},
    NamedPadControl{"Guide", "GUIDE", button(SDL_CONTROLLER_BUTTON_GUIDE)},
    NamedPadControl{"Start", "START", button(SDL_CONTROLLER_BUTTON_START)},
    NamedPadControl{"LeftStickPress", "LS PRESS", button(SDL_CONTROLLER_BUTTON_LEFTSTICK)},
    NamedPadControl{"RightStickPress", "RS PRESS", button(SDL_CONTROLLER_BUTTON_RIGHTSTICK)},
    NamedPadControl{"LeftShoulder", "LB", button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)},
    NamedPadControl{"RightShoulder", "RB", button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)},
    NamedPadControl{"DPadUp", "D-PAD UP", button(SDL_CONTROLLER_BUTTON_DPAD_UP)},
    NamedPadControl{"DPadDown", "D-PAD DOWN", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)},
    NamedPadControl{"DPadLeft", "D-PAD LEFT", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
    NamedPadControl{"DPadRight", "D-PAD RIGHT", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
    NamedPadControl{"LeftStickLeft", "LS LEFT", axis(SDL_CONTROLLER_AXIS_LEFTX, -1)},
    NamedPadControl{"LeftStickRight", "LS RIGHT", axis(SDL_CONTROLLER_AXIS_LEFTX, 1)},
    NamedPadControl{"LeftStickUp", "LS UP", axis(SDL_CONTROLLER_AXIS_LEFTY, -1)},
    NamedPadControl{"LeftStickDown", "LS DOWN", axis(SDL_CONTROLLER_AXIS_LEFTY, 1)},
    NamedPadControl{"RightStickLeft", "RS LEFT", axis(SDL_CONTROLLER_AXIS_RIGHTX, -1)},
    NamedPadControl{"RightStickRight", "RS RIGHT", axis(SDL_CONTROLLER_AXIS_RIGHTX, 1)},
    NamedPadControl{"RightStickUp", "RS UP", axis(SDL_CONTROLLER_AXIS_RIGHTY, -1)},
    NamedPadControl{"RightStickDown", "RS DOWN", axis(SDL_CONTROLLER_AXIS_RIGHTY, 1)},
    NamedPadControl{"LeftTrigger", "LT", axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1)},
    NamedPadControl{"RightTrigger", "RT", axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1)},
};

// Returns a pointer into the static table, or null for a control with no entry, such as a trigger
// with direction -1.
const NamedPadControl* namedPad(const PadControl& control) {
    for (const NamedPadControl& n : kPadControls) {
        if (n.control == control)
            return &n;
    }
    return nullptr;
}

template <class T>
bool contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// One name or a list of names under `one` / `many` ("key": "Up" or "keys": ["Escape", ...]).
std::vector<std::string> namesOf(const Json& entry, const char* one, const char* many) {
    // Both forms may be present: the single name comes first, then the list. Values that are not
    // strings are skipped, and an entry with neither form gives an empty list, which is not an
    // error.
    std::vector<std::string> names;
    if (entry.contains(one) && entry[one].is_string())
        names.push_back(entry[one].get<std::string>());
    if (entry.contains(many) && entry[many].is_array()) {
        for (const Json& n : entry[many]) {
            if (n.is_string())
                names.push_back(n.get<std::string>());
        }
    }
    return names;
}

// Names turned into keys or pad controls by `lookup`; the first that names none is the error.
template <class T, class Lookup>
std::optional<std::vector<T>> namedAll(const std::vector<std::string>& names, Lookup lookup,
                                       const char* what, const std::string& where,
                                       std::string& error) {
    std::vector<T> found;
    for (const std::string& n : names) {
        auto item = lookup(n);
        if (!item) {
            error = fmt::format("{}: no {} is called \"{}\"", where, what, n);
            return std::nullopt;
        }
        found.push_back(*item);
    }
    return found;
}

std::optional<std::vector<SDL_Scancode>> keysFrom(const std::vector<std::string>& names,
                                                  const std::string& where, std::string& error) {
    return namedAll<SDL_Scancode>(names, keyNamed, "key", where, error);
}

std::optional<std::vector<PadControl>> padsFrom(const std::vector<std::string>& names,
                                                const std::string& where, std::string& error) {
    return namedAll<PadControl>(names, padControlNamed, "gamepad control", where, error);
}

std::optional<InputAction> actionFrom(const Json& entry, const std::string& fileName,
                                      std::string& error) {
    if (!entry.is_object() || !entry.contains("action") || !entry["action"].is_string()) {
        error = fileName + ": every entry of \"actions\" needs an \"action\" name";
        return std::nullopt;
    }
    InputAction a;
    a.name = entry["action"].get<std::string>();
    const std::string where = fmt::format("{}: action \"{}\"", fileName, a.name);
    a.label = entry.value("label", a.name);
    a.group = entry.value("group", std::string());
    a.axis = entry.value("axis", std::string());
    a.value = entry.value("value", 1.f);
    a.button = entry.value("button", std::string());
    a.back = entry.value("back", false);
    a.fixed = entry.value("fixed", false);
    // Each test counts as 0 or 1, so an axis together with back gives 2 and an entry with none
    // gives 0; both are refused.
    const int kinds = !a.axis.empty() + !a.button.empty() + a.back;
    if (kinds != 1) {
        error = where + ": needs exactly one of \"axis\", \"button\" or \"back\"";
        return std::nullopt;
    }
    auto keys = keysFrom(namesOf(entry, "key", "keys"), where, error);
    auto pads = padsFrom(namesOf(entry, "pad", "pads"), where, error);
    if (!keys || !pads)
        return std::nullopt;
    // Current and default lists start equal, which is how changesOf() sees that the player changed
    // nothing.
    a.keys = a.defaultKeys = *keys;
    a.pads = a.defaultPads = *pads;
    return a;
}

// Stored text: "action=name" lines. The first line of an action replaces its defaults, later
// lines add to it.
template <class Put>
void applyChanges(std::string_view text, const char* what, Put put) {
    // Actions already met in this text. With the lines Gas=Up and Gas=W, put is called with first
    // true for Up and false for W, so Gas ends with both keys and none of its defaults.
    std::vector<std::string> seen;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        // Splits at the first equals sign, so the key named by that sign survives: in "Gas==" the
        // action is Gas and the item is "=".
        const std::size_t eq = line.find('=');
        if (line.empty() || eq == std::string_view::npos) {
            if (!line.empty())
                Log::warning(
                    fmt::format("stored {} binding \"{}\" is not action=name", what, line));
            continue;
        }
        const std::string action(line.substr(0, eq));
        const bool first = !contains(seen, action);
        seen.push_back(action);
        put(action, line.substr(eq + 1), first);
    }
}

}  // namespace

std::optional<SDL_Scancode> keyNamed(std::string_view name) {
    // SDL wants a terminated string, which a string_view does not promise, hence the copy.
    const SDL_Scancode key = SDL_GetScancodeFromName(std::string(name).c_str());
    if (key == SDL_SCANCODE_UNKNOWN)
        return std::nullopt;
    return key;
}

std::string keyName(SDL_Scancode key) {
    return SDL_GetScancodeName(key);
}

std::optional<PadControl> padControlNamed(std::string_view name) {
    for (const NamedPadControl& n : kPadControls) {
        // An exact match, case included: "a" does not name the A button.
        if (name == n.name)
            return n.control;
    }
    return std::nullopt;
}

std::string padControlName(const PadControl& control) {
    const NamedPadControl* n = namedPad(control);
    return n ? n->name : "";
}

std::string padControlLabel(const PadControl& control) {
    const NamedPadControl* n = namedPad(control);
    return n ? n->label : "?";
}

std::optional<InputBindings> InputBindings::load(const std::filesystem::path& file,
                                                 std::string& error) {
    auto doc = readJsonFile(file, error);
    if (!doc)
        return std::nullopt;
    return parse(*doc, file.string(), error);
}

std::optional<InputBindings> InputBindings::parse(const Json& doc, const std::string& fileName,
                                                  std::string& error) {
    if (!doc.is_object() || !doc.contains("actions") || !doc["actions"].is_array()) {
        error = fileName + ": needs an \"actions\" list";
        return std::nullopt;
    }
    InputBindings b;
    // The upper limit keeps 1 - deadZone at about 0.1 or more, since deadZoned() divides by it; a
    // dead zone of 1 would divide by zero.
    b.stickDeadZone_ = std::clamp(doc.value("stickDeadZone", 0.15f), 0.f, 0.9f);
    for (const Json& entry : doc["actions"]) {
        auto action = actionFrom(entry, fileName, error);
        if (!action)
            return std::nullopt;
        // Names must be unique because find() returns the first match and stored changes address
        // an action by name alone.
        if (b.find(action->name)) {
            error = fmt::format("{}: action \"{}\" is listed twice", fileName, action->name);
            return std::nullopt;
        }
        b.actions_.push_back(std::move(*action));
    }
    auto keys = keysFrom(namesOf(doc, "reservedKey", "reservedKeys"), fileName, error);
    if (!keys)
        return std::nullopt;
    b.reservedKeys_ = *keys;
    // Runs once every action is read. A fixed action's controls become reserved, so another action
    // cannot take them through bindKey(), bindPad() or stored changes. The file can list reserved
    // keys directly, while pad controls become reserved only this way.
    for (const InputAction& a : b.actions_) {
        if (!a.fixed)
            continue;
        b.reservedKeys_.insert(b.reservedKeys_.end(), a.keys.begin(), a.keys.end());
        b.reservedPads_.insert(b.reservedPads_.end(), a.pads.begin(), a.pads.end());
    }
    return b;
}

const InputAction* InputBindings::find(std::string_view action) const {
    for (const InputAction& a : actions_) {
        if (a.name == action)
            return &a;
    }
    return nullptr;
}

InputAction* InputBindings::findMutable(std::string_view action) {
    // Drops only the const that find() added: this method is not const, so the actions themselves
    // are modifiable.
    return const_cast<InputAction*>(find(action));
}

bool InputBindings::reserved(SDL_Scancode key) const {
    return contains(reservedKeys_, key);
}

bool InputBindings::reserved(const PadControl& control) const {
    return contains(reservedPads_, control);
}

namespace {

// The new binding of `chosen`; whoever in its group had it takes the chosen action's old ones.
template <class T>
void takeFor(std::vector<InputAction>& actions, InputAction& chosen, const T& item,
             std::vector<T> InputAction::*list) {
    // Binding Gas to Down when Gas has Up and Brake has Down: Brake loses Down and receives Up,
    // then Gas becomes just Down. If Gas had no key, Brake is left without one.
    const std::vector<T> old = chosen.*list;
    for (InputAction& other : actions) {
        std::vector<T>& theirs = other.*list;
        // Actions of another group keep the item, so one key can serve two groups.
        if (&other == &chosen || other.fixed || other.group != chosen.group ||
            !contains(theirs, item))
            continue;
        std::erase(theirs, item);
        // The item itself is not handed back. If Gas has Up and W, Brake has W, and Gas is bound
        // to W, Brake ends with Up only and Gas with W.
        for (const T& o : old) {
            if (o != item && !contains(theirs, o))
                theirs.push_back(o);
        }
    }
    // The whole list is replaced, so an action with several keys is left with the one just chosen.
    chosen.*list = {item};
}

}  // namespace

bool InputBindings::bindKey(std::string_view action, SDL_Scancode key) {
    InputAction* a = findMutable(action);
    // Refusals come before takeFor(), so false means no list was touched. The unknown scancode is
    // also what a cancelled or gamepad capture carries as its key.
    if (!a || a->fixed || reserved(key) || key == SDL_SCANCODE_UNKNOWN)
        return false;
    takeFor(actions_, *a, key, &InputAction::keys);
    return true;
}

bool InputBindings::bindPad(std::string_view action, const PadControl& control) {
    InputAction* a = findMutable(action);
    // A control without a table name is refused because padChanges() could not write it in a form
    // padControlNamed() reads back.
    if (!a || a->fixed || reserved(control) || !namedPad(control))
        return false;
    takeFor(actions_, *a, control, &InputAction::pads);
    return true;
}

void InputBindings::resetToDefaults() {
    for (InputAction& a : actions_) {
        a.keys = a.defaultKeys;
        a.pads = a.defaultPads;
    }
}

namespace {

// "action=name" lines for each action whose list differs from its defaults.
template <class T, class Name>
std::string changesOf(const std::vector<InputAction>& actions, std::vector<T> InputAction::*list,
                      std::vector<T> InputAction::*defaults, Name name) {
    std::string text;
    for (const InputAction& a : actions) {
        if (a.fixed || a.*list == a.*defaults)
            continue;
        // An empty list needs a line of its own; without it the action would come back with its
        // default keys.
        if ((a.*list).empty())
            text += a.name + "=\n";
        for (const T& item : a.*list)
            text += a.name + "=" + name(item) + "\n";
    }
    return text;
}

// Lines are put as they stand, with no swap between actions as in takeFor(): a swap altered both
// actions, and changesOf() writes each one that differs from its defaults. Actions the text does
// not name keep their present list, so calling resetToDefaults() first makes the result depend on
// the defaults and the text alone.
template <class T, class Lookup, class Reserved>
void putChanges(std::vector<InputAction>& actions, std::vector<T> InputAction::*list,
                std::string_view text, const char* what, Lookup lookup, Reserved reserved) {
    applyChanges(text, what, [&](const std::string& name, std::string_view item, bool first) {
        auto a = std::find_if(actions.begin(), actions.end(),
                              [&](const InputAction& x) { return x.name == name; });
        // An empty item means no binding and is not looked up, so a first line "Gas=" clears the
        // list instead of being reported as an unknown name.
        auto found = item.empty() ? std::optional<T>() : lookup(item);
        // The order matters: the action is checked before it is dereferenced, and found before
        // reserved() receives its value.
        if (a == actions.end() || a->fixed || (!item.empty() && (!found || reserved(*found)))) {
            Log::warning(fmt::format("stored {} binding \"{}={}\" is left out", what, name, item));
            return;
        }
        std::vector<T>& bound = *a.*list;
        if (first)
            bound.clear();
        if (found && !contains(bound, *found))
            bound.push_back(*found);
    });
}

}  // namespace

std::string InputBindings::keyChanges() const {
    return changesOf(actions_, &InputAction::keys, &InputAction::defaultKeys, keyName);
}

std::string InputBindings::padChanges() const {
    return changesOf(actions_, &InputAction::pads, &InputAction::defaultPads, padControlName);
}

void InputBindings::applyKeyChanges(std::string_view text) {
    putChanges(actions_, &InputAction::keys, text, "key", keyNamed,
               [&](SDL_Scancode k) { return reserved(k); });
}

void InputBindings::applyPadChanges(std::string_view text) {
    putChanges(actions_, &InputAction::pads, text, "gamepad", padControlNamed,
               [&](const PadControl& p) { return reserved(p); });
}

}  // namespace engine
