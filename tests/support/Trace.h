#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"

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

// The label the next traced component takes, so that even its awake is written under it.
inline std::string& pendingLabel() {
    static std::string label;
    return label;
}

// A component that writes every callback it gets into the trace.
class Traced : public Component {
  public:
    std::string label;
    Traced() : label(pendingLabel().empty() ? "traced" : std::exchange(pendingLabel(), {})) {}

    void awake() override { note(label + ".awake"); }
    void onEnable() override { note(label + ".onEnable"); }
    void start() override { note(label + ".start"); }
    void fixedUpdate() override { note(label + ".fixedUpdate"); }
    void update() override { note(label + ".update"); }
    void lateUpdate() override { note(label + ".lateUpdate"); }
    void onDisable() override { note(label + ".onDisable"); }
    void onDestroy() override { note(label + ".onDestroy"); }

    static void describe(ClassBuilder<Traced>& c) { describeLabel(c); }
    // Classes made from this one declare the label as their own field too.
    template <class T>
    static void describeLabel(ClassBuilder<T>& c) {
        c.field("label", static_cast<std::string T::*>(&Traced::label));
    }
    static void registerClass() { Registry::global().add<Traced>("Traced"); }
};

// A traced component that also runs what a test hands it in some of its callbacks: the quickest
// way to have one object act on others at an exact point of the frame.
class Scripted : public Traced {
  public:
    std::function<void()> onAwake, onUpdate, onLateUpdate, onDisabled, onDestroyed;

    void awake() override { traceThen("awake", onAwake); }
    void update() override { traceThen("update", onUpdate); }
    void lateUpdate() override { traceThen("lateUpdate", onLateUpdate); }
    void onDisable() override { traceThen("onDisable", onDisabled); }
    void onDestroy() override { traceThen("onDestroy", onDestroyed); }

    static void describe(ClassBuilder<Scripted>& c) { describeLabel(c); }
    static void registerClass() { Registry::global().add<Scripted>("Scripted"); }

  private:
    void traceThen(const char* callback, const std::function<void()>& then) {
        note(label + "." + callback);
        if (then)
            then();
    }
};

// Adds a traced component that wakes under its label at once when the object is active.
template <class T>
T& addTraced(SceneObject& object, const std::string& label) {
    pendingLabel() = label;
    return *object.template addComponent<T>();
}

}  // namespace engine::testing
