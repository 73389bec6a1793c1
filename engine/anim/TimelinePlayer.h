#pragma once

#include <memory>

#include "engine/anim/Timeline.h"
#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// Plays a timeline on the scene: the level-1 intro, the closing shots, the blast. It plays when
// it wakes (unless told otherwise) and stops by itself at the end of its duration.
class TimelinePlayer : public Component {
  public:
    std::shared_ptr<Timeline> timeline;
    bool playOnAwake = true;

    void awake() override;
    void update() override;
    void step(double dt);

    // Seconds, double precision, as the cut-scene code expects.
    double duration() const { return timeline ? timeline->duration : 0.0; }
    double time() const { return time_; }
    bool playing() const { return playing_; }
    void play();
    void stop();

    static void describe(ClassBuilder<TimelinePlayer>& c);

  private:
    SceneObject* resolve(const std::string& path) const;
    void apply();
    void Play() { play(); }
    void Stop() { stop(); }

    double time_ = 0.0;
    bool playing_ = false;
};

}  // namespace engine
