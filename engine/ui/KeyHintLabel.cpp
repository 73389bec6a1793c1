/*
 * Turns a hint with {Action} placeholders into text naming the bound keys, and sizes a panel
 * around the result. start() and update() both lead to rewrite(), which composes the text, stores
 * it in the TextLabel of the same object and then calls fitLines(). update() compares revision
 * numbers, so the text is rebuilt only after the bindings have changed. compose() is static and
 * touches no component, so it works with just a text and a table of bindings.
 */
#include "engine/ui/KeyHintLabel.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputDevices.h"
#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace engine {

void KeyHintLabel::describe(ClassBuilder<KeyHintLabel>& c) {
    c.doc("Key hints in the player's own keys: {Action} and {A/B} become the bound keys.");
    c.field("text", &KeyHintLabel::text, "The hint, with {Action} where a key goes");
    c.field("keyWords", &KeyHintLabel::keyWords, "\"from=to\": what a key or run of keys shows");
    c.field("unbound", &KeyHintLabel::unbound, "Shown for an action without a key");
    c.field("fit", &KeyHintLabel::fit, "Rectangle widened to the longest line (the strip)");
    c.field("padding", &KeyHintLabel::padding, "Pixels between the longest line and fit's edges");
    c.field("maxWidth", &KeyHintLabel::maxWidth, "Widest fit may grow, in reference pixels");
}

namespace {

std::vector<std::string> split(std::string_view text, char by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(by, start);
        // On the last part `end` is npos, and substr cuts the oversized count to what is left. The
        // result has at least one part: an empty text gives one empty string.
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts)
        out += (out.empty() ? "" : "/") + part;
    return out;
}

// What `shown` becomes by the first "from=to" of `keyWords` whose "from" it is.
std::string shortened(const std::string& shown, const std::vector<std::string>& keyWords) {
    for (const auto& word : keyWords) {
        // A word without '=' yields npos, which equals no string size, so it is skipped. For
        // "Escape=Esc" `eq` is 6, the length of "Escape", and "Esc" is returned.
        const std::size_t eq = word.find('=');
        if (eq == shown.size() && word.compare(0, eq, shown) == 0)
            return word.substr(eq + 1);
    }
    return shown;
}

// The keys of one "{A/B}": a word for the whole run when there is one, else each key's own.
std::string keysOf(std::string_view names, const InputBindings& bindings,
                   const std::vector<std::string>& keyWords, const std::string& unbound,
                   std::vector<std::string>* unknown) {
    std::vector<std::string> keys;
    for (const auto& name : split(names, '/')) {
        const InputAction* action = bindings.find(name);
        if (!action && unknown)
            unknown->push_back(name);
        // Only the first key bound to an action is shown. An unknown name and a known action
        // without keys both show `unbound`, but just the unknown one is reported.
        keys.push_back(action && !action->keys.empty() ? keyName(action->keys.front()) : unbound);
    }
    const std::string run = joined(keys);
    // The whole run is tried before the single keys, otherwise "Up/Down/Left/Right=arrows" could
    // miss once one of its keys had been shortened. Without a word for the run, "Escape/Up"
    // becomes "Esc/Up" key by key.
    if (const std::string word = shortened(run, keyWords); word != run)
        return word;
    for (auto& key : keys)
        key = shortened(key, keyWords);
    return joined(keys);
}

}  // namespace

std::string KeyHintLabel::compose(const std::string& text, const InputBindings& bindings,
                                  const std::vector<std::string>& keyWords,
                                  const std::string& unbound, std::vector<std::string>* unknown) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('{', i);
        // In "Press {Jump}" `open` is 6 and `close` is 11, so the name is the 4 characters between
        // them and the scan resumes at 12. A '{' that is never closed makes `close` npos, and the
        // rest of the text is copied as it stands.
        const std::size_t close = open == std::string::npos ? open : text.find('}', open);
        if (close == std::string::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open - i);
        const std::string_view names = std::string_view(text).substr(open + 1, close - open - 1);
        out += keysOf(names, bindings, keyWords, unbound, unknown);
        i = close + 1;
    }
    return out;
}

void KeyHintLabel::start() {
    // Runs whatever the revision is: shownRevision_ begins at 0, so update() alone would skip the
    // first text if the devices also stood at 0.
    rewrite();
}

// The bindings change when a scene loads the player's controls and when the player remaps a key.
void KeyHintLabel::update() {
    auto* devices = Engine::current().service<InputDevices>();
    if (devices && devices->revision() != shownRevision_)
        rewrite();
}

void KeyHintLabel::rewrite() {
    auto* devices = Engine::current().service<InputDevices>();
    auto* label = object().getComponent<TextLabel>();
    if (!devices || !label)
        return;
    // Recorded only once both the devices and the label are there, so until then a differing
    // revision makes update() try again.
    shownRevision_ = devices->revision();
    std::vector<std::string> unknown;
    label->text = compose(text, devices->bindings(), keyWords, unbound, &unknown);
    for (const auto& name : unknown)
        Log::warning("key hint on \"" + object().name() + "\": no action \"" + name +
                     "\" in the controls file");
    fitLines();
}

void KeyHintLabel::fitLines() {
    auto* label = object().getComponent<TextLabel>();
    auto* rect = fit ? fit->getComponent<RectTransform>() : nullptr;
    if (!rect)
        return;
    // The size is remembered once, before the first shrink, and later fits start from it.
    // Otherwise each remap would shrink letters that were already smaller. A font size set on the
    // label afterwards is overwritten by the next fit.
    if (designedFontSize_ < 0.f)
        designedFontSize_ = label->fontSize;
    float longest = 0.f;
    for (const auto& line : split(label->text, '\n'))
        longest = std::max(longest, Font::standard().measure(line, designedFontSize_));
    // With maxWidth 1240 and padding 40 there is room for 1200. A line of 1500 at size 32 drops to
    // 32 * 1200 / 1500 = 25.6 and the panel becomes 1240 wide; a longest line of 600 keeps size 32
    // and gives 640.
    const float room = maxWidth - padding;
    label->fontSize = longest > room ? designedFontSize_ * room / longest : designedFontSize_;
    rect->sizeDelta.x = std::min(longest, room) + padding;
}

}  // namespace engine
