#pragma once

#include <string>

#include "engine/input/Input.h"
#include "game/core/EventManager.h"
#include "tests/support/GameTest.h"

namespace game::testing {

// A task's scene with the level's event manager, listening for the level-complete event the way
// the level manager does.
class TaskTest : public testing_support::GameTest {
  protected:
    ~TaskTest() override {
        EventManager::UnsubscribeLevelComplete(handler());
        engine::Input::current().clearSource("test");
    }

    // `objects` are the scene's objects as JSON text, beside the event manager. Loading again
    // starts the task over.
    void load(const std::string& objects) {
        loadScene(
            "Task",
            R"({ "objects": [ {"name": "Events", "components": [{"type": "EventManager"}]}, )" +
                objects + "] }");
        EventManager::UnsubscribeLevelComplete(handler());
        EventManager::SubscribeLevelComplete(handler());
        ear_ = {};
        runFrames(1);
    }

    int completions() const { return ear_.heard; }
    bool active(const std::string& path) { return find(path).activeInHierarchy(); }
    float height(const std::string& path) { return find(path).transform().position().y; }

    // Game seconds until the level completes, or -1 if it does not within `limit`.
    double secondsUntilComplete(double limit, double frameTime = 1.0 / 60.0) {
        const int before = ear_.heard;
        for (double t = 0.0; t <= limit; t += frameTime) {
            if (ear_.heard > before)
                return t;
            runFrames(1, frameTime);
        }
        return -1.0;
    }

  private:
    struct Ear {
        int heard = 0;
        void Heard() { ++heard; }
    };
    EventManager::Handler handler() { return EventManager::Handler::of<Ear, &Ear::Heard>(&ear_); }
    Ear ear_;
};

}  // namespace game::testing
