#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace game {

// A machine's looping motion sound on the run's effects source: it starts the frame any of the
// machine's controls is held and stops the frame all of them are released (the axes read exactly
// 0 then), so a crane hums only while the player works it.
struct MotionSound {
    // One frame: `playing` is the machine's own flag, kept across frames.
    static void follow(bool& playing, bool held, const std::shared_ptr<engine::AudioClip>& clip);
    // A machine switched off or removed mid-move must not leave its loop running.
    static void stop(bool& playing);
};

}  // namespace game
