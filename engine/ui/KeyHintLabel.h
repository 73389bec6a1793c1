#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

namespace engine {

class InputBindings;
class SceneObject;

// A strip of key hints that names the player's own keys. `text` is the strip's wording with
// "{Action}" where the key of that action of settings/controls.json goes, and "{A/B}" for the
// keys of several actions joined by "/". `keyWords` ("from=to") shortens what a run of keys or a
// single key shows ("Up/Down/Left/Right=arrows", "Escape=Esc"). The TextLabel on this object is
// rewritten whenever the bindings change, after a remap too; `fit` (a rectangle pinned at one
// anchor, such as the strip's panel) is widened or narrowed to the longest line, so no line
// wraps, and a line longer than `maxWidth` allows makes the letters smaller instead.
class KeyHintLabel : public Component {
  public:
    std::string text;
    std::vector<std::string> keyWords;
    std::string unbound = "-";
    Ref<SceneObject> fit;
    float padding = 40.f;     // reference pixels between the longest line and fit's edges
    float maxWidth = 1240.f;  // fit's widest, in reference pixels

    // The hint with the keys of `bindings` put in; `unknown` collects the names that are no
    // action of the table.
    static std::string compose(const std::string& text, const InputBindings& bindings,
                               const std::vector<std::string>& keyWords, const std::string& unbound,
                               std::vector<std::string>* unknown);

    void start() override;
    void update() override;

    static void describe(ClassBuilder<KeyHintLabel>& c);

  private:
    void rewrite();
    void fitLines();

    std::uint64_t shownRevision_ = 0;
    float designedFontSize_ = -1.f;
};

}  // namespace engine
