#pragma once

#include <memory>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// Carries the two level events. Every task that can end a level raises one through `Instance`;
// the level manager listens. The handler lists are run-wide, so they do not depend on which
// scene's manager raises.
class EventManager : public engine::Component {
  public:
    // A handler is an object and one of its methods; the same one may be in a list twice.
    struct Handler {
        const void* target = nullptr;
        void (*call)(void* target) = nullptr;
        bool operator==(const Handler& other) const = default;

        template <class T, void (T::*Method)()>
        static Handler of(T* target) {
            return Handler{target, [](void* t) { (static_cast<T*>(t)->*Method)(); }};
        }
    };
    using LevelCompleteAction = Handler;
    using LevelFailedAction = Handler;

    static inline engine::Ref<EventManager> Instance;

    static void SubscribeLevelComplete(LevelCompleteAction handler);
    static void UnsubscribeLevelComplete(LevelCompleteAction handler);
    static void SubscribeLevelFailed(LevelFailedAction handler);
    static void UnsubscribeLevelFailed(LevelFailedAction handler);
    static std::size_t LevelCompleteCount();
    static std::size_t LevelFailedCount();

    void LevelCompleteEvent();
    void LevelFailedEvent();

    void awake() override;

    static void describe(engine::ClassBuilder<EventManager>& c);
    static void ResetForNewRun();

  private:
    using List = std::vector<Handler>;
    static void add(std::shared_ptr<const List>& list, Handler h);
    static void remove(std::shared_ptr<const List>& list, Handler h);
    static void raise(const std::shared_ptr<const List>& list);

    static inline std::shared_ptr<const List> OnLevelComplete = std::make_shared<List>();
    static inline std::shared_ptr<const List> OnLevelFailed = std::make_shared<List>();
};

}  // namespace game
