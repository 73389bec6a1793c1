/*
 * Moves a timeline's clock forward and sets scene objects to match. play() rewinds and applies the
 * tracks at time zero, then each update adds the frame's game time through step(), which applies
 * them again until the duration is reached. Targets are looked up by path on every pass, so one
 * that is missing now is skipped and picked up once it exists.
 */
#include "engine/anim/TimelinePlayer.h"

#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void TimelinePlayer::awake() {
    if (playOnAwake)
        play();
}

void TimelinePlayer::update() {
    step(gameTime().deltaTime());
}

void TimelinePlayer::play() {
    time_ = 0.0;
    playing_ = static_cast<bool>(timeline);
    if (playing_)
        apply();
}

void TimelinePlayer::stop() {
    playing_ = false;
}

void TimelinePlayer::step(double dt) {
    if (!playing_)
        return;
    time_ += dt;
    apply();
    // Checked after apply(), so the step that crosses the end still shows the final state.
    if (time_ >= duration())
        playing_ = false;
}

SceneObject* TimelinePlayer::resolve(const std::string& path) const {
    if (path.empty())
        return &object();
    if (path.front() == '/')
        return Engine::current().scenes().find(path.substr(1));
    SceneObject* from = &object();
    std::string_view rest = path;
    while (rest.starts_with("../")) {
        from = from->parent();
        // Climbing past the topmost object gives null, which apply() skips.
        if (!from)
            return nullptr;
        rest.remove_prefix(3);
    }
    return rest.empty() ? from : from->findDescendant(rest);
}

void TimelinePlayer::apply() {
    for (const auto& track : timeline->tracks) {
        SceneObject* target = resolve(track.target);
        if (!target)
            continue;
        // Half-open: with start 2 and end 4.5 the object is on at 2.0 and off from 4.5.
        const bool within = time_ >= track.start && time_ < track.end;
        if (track.kind == Timeline::Track::Kind::Activation) {
            if (target->activeSelf() != within)
                target->setActive(within);
            continue;
        }
        if (time_ >= track.start) {
            // Past its end a clip is held on its last pose: start 1, end 3, time 5 samples it at 2
            // seconds.
            track.clip->sample(*target,
                               static_cast<float>(std::min(time_, track.end) - track.start));
        }
    }
}

void TimelinePlayer::describe(ClassBuilder<TimelinePlayer>& c) {
    c.doc("Plays a cut-scene timeline: activation and animation tracks over a duration.");
    c.field("timeline", &TimelinePlayer::timeline, "Timeline under timelines/");
    c.field("playOnAwake", &TimelinePlayer::playOnAwake, "Start playing when the object wakes");
    c.method("Play", &TimelinePlayer::Play, "Plays from the start");
    c.method("Stop", &TimelinePlayer::Stop, "Stops where it is");
}

}  // namespace engine
