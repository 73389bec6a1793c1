/*
 * Reads a cut-scene from JSON into tracks, each with a target, a start and an end, and works out
 * how long the whole lasts. A track of unknown type, or an animation track without a loadable
 * clip, fails the whole timeline.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Timeline> Timeline::fromJson(const nlohmann::json& d, const ClipLoader& loadClip,
                                             std::string& error) {
    if (!d.is_object()) {
        error = "a timeline is a JSON object";
        return nullptr;
    }
    auto t = std::make_shared<Timeline>();
    // Stays 0 without tracks, and is then the default duration.
    double lastEnd = 0.0;
    for (const auto& j : d.value("tracks", nlohmann::json::array())) {
        Track track;
        const std::string type = j.value("type", std::string());
        track.target = j.value("target", std::string());
        track.start = j.value("start", 0.0);
        if (type == "activation") {
            track.kind = Track::Kind::Activation;
            // Without an "end" the track ends where it starts.
            track.end = j.value("end", track.start);
        } else if (type == "animation") {
            track.kind = Track::Kind::Animation;
            if (!j.contains("clip") || !j["clip"].is_string()) {
                error = "animation track of \"" + track.target + "\" needs a \"clip\"";
                return nullptr;
            }
            track.clip = loadClip(j["clip"].get<std::string>(), error);
            if (!track.clip)
                return nullptr;
            // A clip of 1.5 seconds started at 2 ends at 3.5; an "end" in the JSON is not read for
            // this type.
            track.end = track.start + track.clip->length;
        } else {
            error = "track of \"" + track.target + "\": type is activation or animation";
            return nullptr;
        }
        lastEnd = std::max(lastEnd, track.end);
        t->tracks.push_back(std::move(track));
    }
    // Without a stated duration the cut-scene lasts until its last track ends.
    t->duration = d.value("duration", lastEnd);
    return t;
}

}  // namespace engine
