#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"

namespace engine {

// A cut-scene: tracks that switch objects on for a span of time and play clips on objects (the
// camera's flight, a worker's walk), over a duration in seconds.
//
//   { "duration": 6.5,
//     "tracks": [ { "type": "activation", "target": "Cam 2", "start": 2, "end": 4.5 },
//                 { "type": "animation", "target": "Intro Camera", "clip": "animations/intro_fly",
//                 "start": 0 } ] }
//
// Targets are object paths below the timeline player's object, from its parent's when they
// start with "../" (each "../" one object up: a blast that takes away the rocks beside it), or
// from the loaded scenes when they start with "/".
class Timeline : public Asset {
  public:
    struct Track {
        enum class Kind { Activation, Animation } kind;
        std::string target;
        double start = 0.0;
        double end = 0.0;  // activation: off again here; animation: start + the clip's length
        std::shared_ptr<AnimationClip> clip;
    };

    double duration = 0.0;
    std::vector<Track> tracks;

    using ClipLoader =
        std::function<std::shared_ptr<AnimationClip>(const std::string& path, std::string& error)>;
    static std::shared_ptr<Timeline> fromJson(const nlohmann::json& d, const ClipLoader& loadClip,
                                              std::string& error);
};

}  // namespace engine
