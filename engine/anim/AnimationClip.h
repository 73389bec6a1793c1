#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/reflect/MethodArg.h"

namespace engine {

class SceneObject;

// Keyframes over time for an object and its children: position, rotation (Euler degrees), scale,
// colour and alpha (screen fades, tints), active; and calls of registered methods at set times
// (the pick-up animation calls PickCement when the hand closes). Values between keys are linear.
//
//   { "name": "fade_in", "length": 1, "loop": false,
//     "curves": [ { "path": "", "property": "alpha", "keys": [[0, 1], [1, 0]] } ],
//     "events": [ { "time": 0.5, "method": "PickCement" } ] }
class AnimationClip : public Asset {
  public:
    enum class Property { Position, Rotation, Scale, Color, Alpha, Active };
    struct Key {
        float time;
        glm::vec4 value;
    };
    struct Curve {
        std::string path;  // below the animated object; "" is the object itself
        Property property;
        std::vector<Key> keys;
    };
    struct Event {
        float time;
        std::string method;
        MethodArg arg;
    };

    std::string name;
    float length = 1.f;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<Event> events;

    static std::shared_ptr<AnimationClip> fromJson(const nlohmann::json& d, std::string& error);

    // What the clip's curves read on the objects now, one value a curve (rotations as
    // quaternions), so a new clip can blend in from wherever the last one left them.
    using Pose = std::vector<glm::vec4>;
    Pose capture(SceneObject& root) const;

    // Puts every animated object into its pose at time t (seconds into the clip).
    void sample(SceneObject& root, float t) const;
    // The same, `weight` (0..1) of the way from a captured pose to the clip's. Without
    // `placeRoot` the position curve of the root itself is left out: its root motion moves the
    // object instead (rootMotion).
    void sample(SceneObject& root, float t, const Pose& from, float weight,
                bool placeRoot = true) const;
    // How far the position curve of the root itself travels from clip time `from` to `to`; a
    // looping clip adds one whole lap's travel each time it goes round.
    glm::vec3 rootMotion(float from, float to, bool looping) const;
    // Calls the events whose time lies in (from, to]; a component of `root` with the named
    // method receives each call, or else one of the nearest object above it that has it (the
    // worker whose model plays the pick-up).
    void fireEvents(SceneObject& root, float from, float to) const;
};

}  // namespace engine
