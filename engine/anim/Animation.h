#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// The simple clip player: a list of clips by name, one playing at a time. Props that loop the
// same clip are put out of step by setting each one's playback time; an animal switches to its
// "swim" clip when it reaches the water.
class Animation : public Component {
  public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::shared_ptr<AnimationClip> clip;  // the default clip
    bool playAutomatically = true;

    void start() override;
    void update() override;
    void step(float dt);

    bool play();
    bool play(const std::string& name);
    void stop();
    bool isPlaying() const { return playing_ != nullptr; }
    const AnimationClip* playingClip() const { return playing_.get(); }
    // Jumps the playing (or default) clip to a time, in seconds.
    void setTime(float seconds);
    float time() const { return time_; }
    // The clip by name; a clip without a "name" is known by its file name.
    std::shared_ptr<AnimationClip> find(const std::string& name) const;

    static void describe(ClassBuilder<Animation>& c);

  private:
    void Play(std::string name) { play(name); }
    void Stop() { stop(); }

    std::shared_ptr<AnimationClip> playing_;
    float time_ = 0.f;
};

}  // namespace engine
