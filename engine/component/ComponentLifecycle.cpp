#include "engine/component/ComponentLifecycle.h"

#include <algorithm>

#include "engine/component/Component.h"
#include "engine/platform/Engine.h"

namespace engine {

void CallbackList::add(Component* c, int& slot) {
    if (walking_ > 0) {
        slot = -2;  // queued
        pending_.emplace_back(c, &slot);
        return;
    }
    slot = static_cast<int>(items_.size());
    items_.push_back(c);
    slotsOf_.push_back(&slot);
}

void CallbackList::remove(int& slot) {
    if (slot == -2) {
        for (auto& p : pending_) {
            if (p.second == &slot) p.first = nullptr;
        }
    } else if (slot >= 0) {
        // The hole is swept after the next walk: sweeping on every removal made switching off
        // many components at once (a scene unloading) quadratic.
        items_[slot] = nullptr;
        slotsOf_[slot] = nullptr;
        holes_ = true;
    }
    slot = -1;
}

std::size_t CallbackList::size() const {
    return std::count_if(items_.begin(), items_.end(), [](Component* c) { return c; }) +
           std::count_if(pending_.begin(), pending_.end(), [](auto& p) { return p.first; });
}

void CallbackList::flush() {
    if (holes_) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            items_[out] = items_[i];
            slotsOf_[out] = slotsOf_[i];
            *slotsOf_[out] = static_cast<int>(out);
            ++out;
        }
        items_.resize(out);
        slotsOf_.resize(out);
        holes_ = false;
    }
    for (auto& [c, slot] : pending_) {
        if (!c) continue;
        *slot = static_cast<int>(items_.size());
        items_.push_back(c);
        slotsOf_.push_back(slot);
    }
    pending_.clear();
}

void ComponentLifecycle::wake(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // awake may have switched the component off, or deactivated its own object.
    if (c.enabled_ && !c.destroyQueued_ && c.object().activeInHierarchy()) enable(c);
}

void ComponentLifecycle::enable(Component& c) {
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    const unsigned flags = c.callbackFlags_;
    if (flags & kHasUpdate) lists_[Update].add(&c, c.slots_[Update]);
    if (flags & kHasFixedUpdate) lists_[FixedUpdate].add(&c, c.slots_[FixedUpdate]);
    if (flags & kHasLateUpdate) lists_[LateUpdate].add(&c, c.slots_[LateUpdate]);
    if (!c.started_ && c.startSlot_ < 0) {
        c.startSlot_ = static_cast<int>(pendingStart_.size());
        pendingStart_.push_back(&c);
    }
    c.onEnable();
}

void ComponentLifecycle::disable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    for (int i = 0; i < 3; ++i) lists_[i].remove(c.slots_[i]);
    c.onDisable();
}

void ComponentLifecycle::destroy(Component& c) {
    disable(c);
    if (c.startSlot_ >= 0) {
        pendingStart_[c.startSlot_] = nullptr;  // by position: a whole scene may go unstarted
        c.startSlot_ = -1;
    }
    Engine::current().routines().stopAll(c);
    Engine::current().timedCalls().cancelAll(c);
    if (c.awoken_) c.onDestroy();
}

void ComponentLifecycle::runStarts() {
    // A start may enable more components; their starts run in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c) continue;
        if (c->destroyQueued_) {
            // Destroyed before its first frame (a duplicate singleton): it never starts.
            pendingStart_[i] = nullptr;
            c->startSlot_ = -1;
            continue;
        }
        if (!c->enabledCalled_) continue;  // disabled again before its first frame: wait
        pendingStart_[i] = nullptr;
        c->startSlot_ = -1;
        c->started_ = true;
        c->start();
    }
    // Keep the ones still waiting for their component to be enabled again.
    std::erase(pendingStart_, nullptr);
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        pendingStart_[i]->startSlot_ = static_cast<int>(i);
    }
}

void ComponentLifecycle::runList(List list) {
    auto call = [list](Component& c) {
        // Something switched on mid-frame waits for its start; something destroyed this frame
        // is already gone as far as the game can tell.
        if (!c.started_ || c.destroyQueued_)
            return;
        switch (list) {
            case Update:
                c.update();
                break;
            case FixedUpdate:
                c.fixedUpdate();
                break;
            case LateUpdate:
                c.lateUpdate();
                break;
        }
    };
    lists_[list].forEach(call);
}

}  // namespace engine
