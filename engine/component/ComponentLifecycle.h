#pragma once

#include <vector>

namespace engine {

class Component;

// The per-frame lists of components. A component is on a list only while it is enabled, its
// object is active and its class has that callback. Lists are never changed while they are
// walked: removals leave a hole that is swept after the walk, additions wait in a queue.
class CallbackList {
  public:
    void add(Component* c, int& slot);
    void remove(int& slot);
    template <class F>
    void forEach(F&& f) {
        ++walking_;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (Component* c = items_[i])
                f(*c);
        }
        --walking_;
        if (walking_ == 0)
            flush();
    }
    std::size_t size() const;

  private:
    void flush();

    std::vector<Component*> items_;
    std::vector<int*> slotsOf_;  // where each item's position is stored
    std::vector<std::pair<Component*, int*>> pending_;
    int walking_ = 0;
    bool holes_ = false;
};

// Drives the callbacks of every component: wake, enable, start, the three per-frame lists,
// disable and destroy.
class ComponentLifecycle {
  public:
    enum List { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

    void wake(Component& c);     // awake (once), then onEnable if enabled
    void enable(Component& c);   // onEnable and join the lists
    void disable(Component& c);  // leave the lists and onDisable
    void destroy(Component& c);  // disable if needed, onDestroy if it had woken
    void runStarts();
    void runList(List list);
    std::size_t listSize(List list) const { return lists_[list].size(); }

  private:
    CallbackList lists_[3];
    std::vector<Component*> pendingStart_;
};

}  // namespace engine
