/*
 * Keeps one current clip and a running time, and on each update advances the time, fires the
 * events passed and poses the object. An empty clip pointer means that nothing plays, so starting,
 * stopping and reaching the end all come down to setting or clearing it.
 */
#include "engine/anim/Animation.h"

#include <cmath>
#include <filesystem>

#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void Animation::start() {
    // A clip already started by a play() call before start() is not replaced by the default one.
    if (playAutomatically && !playing_)
        play();
}

void Animation::update() {
    step(gameTime().deltaTime());
}

void Animation::step(float dt) {
    if (!playing_)
        return;
    const float before = time_;
    time_ += dt;
    const float length = playing_->length;
    // The length test keeps fmod from dividing by zero.
    if (playing_->loop && length > 0) {
        playing_->fireEvents(object(), std::fmod(before, length), std::fmod(before, length) + dt);
        playing_->sample(object(), std::fmod(time_, length));
        return;
    }
    playing_->fireEvents(object(), before, time_);
    // The clamp leaves the object in the exact final pose: with length 1 and time 1.05 it samples
    // at 1, then playing ends.
    playing_->sample(object(), std::min(time_, length));
    if (time_ >= length)
        playing_.reset();
}

bool Animation::play() {
    if (!clip)
        return false;
    playing_ = clip;
    time_ = 0.f;
    playing_->sample(object(), 0.f);
    return true;
}

bool Animation::play(const std::string& name) {
    auto found = find(name);
    if (!found)
        return false;
    playing_ = found;
    time_ = 0.f;
    playing_->sample(object(), 0.f);
    return true;
}

void Animation::stop() {
    playing_.reset();
}

void Animation::setTime(float seconds) {
    // With nothing playing, this also sets the default clip going. The jump itself fires no
    // events.
    if (!playing_)
        playing_ = clip;
    if (!playing_)
        return;
    time_ = seconds;
    const float length = playing_->length;
    playing_->sample(object(), playing_->loop && length > 0 ? std::fmod(seconds, length)
                                                            : std::min(seconds, length));
}

std::shared_ptr<AnimationClip> Animation::find(const std::string& name) const {
    auto named = [&](const std::shared_ptr<AnimationClip>& c) {
        if (!c)
            return false;
        if (!c->name.empty())
            return c->name == name;
        // The extension is part of this name, as in "swim.json".
        return std::filesystem::path(c->assetPath()).filename().string() == name;
    };
    // The default clip wins over one of the same name in the list.
    if (named(clip))
        return clip;
    for (const auto& c : clips) {
        if (named(c))
            return c;
    }
    return nullptr;
}

void Animation::describe(ClassBuilder<Animation>& c) {
    c.doc("Plays animation clips by name, one at a time.");
    c.field("clips", &Animation::clips, "Clips this object can play");
    c.field("clip", &Animation::clip, "Default clip");
    c.field("playAutomatically", &Animation::playAutomatically, "Play the default clip at start");
    c.method("Play", &Animation::Play, "Plays the clip of this name");
    c.method("Stop", &Animation::Stop, "Stops playing");
}

}  // namespace engine
