#pragma once

#include "game/core/EventManager.h"

namespace testing_support {

// Counts the level-complete events raised while it lives, as the level manager would hear them.
// Make it a member of a GameTest fixture, so it subscribes after the run's state is cleared.
class CompletionEar {
  public:
    CompletionEar() { game::EventManager::SubscribeLevelComplete(handler()); }
    ~CompletionEar() { game::EventManager::UnsubscribeLevelComplete(handler()); }
    CompletionEar(const CompletionEar&) = delete;
    CompletionEar& operator=(const CompletionEar&) = delete;

    int heard = 0;

  private:
    void Heard() { ++heard; }
    game::EventManager::Handler handler() {
        return game::EventManager::Handler::of<CompletionEar, &CompletionEar::Heard>(this);
    }
};

}  // namespace testing_support
