#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine::testing {

// The order in which callbacks happened, as "label.callback" lines. Tests clear it, act, and
// compare it with what the frame order promises.
inline std::vector<std::string>& trace() {
    static std::vector<std::string> lines;
    return lines;
}

inline void note(const std::string& line) {
    trace().push_back(line);
}

inline std::size_t countOf(const std::string& line) {
    return static_cast<std::size_t>(std::count(trace().begin(), trace().end(), line));
}

// Lines of the trace that start with a label, in order (one object's story).
inline std::vector<std::string> traceOf(const std::string& label) {
    std::vector<std::string> out;
    for (const auto& line : trace()) {
        if (line.rfind(label + ".", 0) == 0)
            out.push_back(line.substr(label.size() + 1));
    }
    return out;
}

// A component that writes every callback it gets into the trace.
class Traced : public Component {
  public:
    std::string label = "traced";

    void awake() override { note(label + ".awake"); }
    void onEnable() override { note(label + ".onEnable"); }
    void start() override { note(label + ".start"); }
    void fixedUpdate() override { note(label + ".fixedUpdate"); }
    void update() override { note(label + ".update"); }
    void lateUpdate() override { note(label + ".lateUpdate"); }
    void onDisable() override { note(label + ".onDisable"); }
    void onDestroy() override { note(label + ".onDestroy"); }

    static void describe(ClassBuilder<Traced>& c) { c.field("label", &Traced::label); }
    static void registerClass() { Registry::global().add<Traced>("Traced"); }
};

}  // namespace engine::testing
