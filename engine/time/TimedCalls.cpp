/*
 * Keeps delayed method calls in a binary heap and runs the due ones when fire() is given the
 * current scaled time. Cancelling only flags entries, in the heap and the deferred list alike;
 * fire() discards a flagged entry, or one whose target is gone, when it reaches the top. Due calls
 * that were scheduled in the frame being fired move to the deferred list and return to the heap
 * after the loop.
 */
#include "engine/time/TimedCalls.h"

#include <algorithm>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/time/Routine.h"

namespace engine {

// The standard heap functions put the largest element in front, so a "greater" comparison brings
// the earliest due entry to heap_.front().
bool TimedCalls::later(const Entry& a, const Entry& b) {
    if (a.due != b.due) return a.due > b.due;
    return a.order > b.order;
}

void TimedCalls::schedule(Component& target, const MethodInfo& method, double due,
                          double interval) {
    Entry e;
    e.due = due;
    e.order = nextOrder_++;
    e.frame = detail::frameNow();
    e.interval = interval;
    // The raw pointer serves only for identity checks; liveness and the call itself go through
    // targetRef.
    e.target = &target;
    e.targetRef = &target;
    e.method = &method;
    heap_.push_back(std::move(e));
    std::push_heap(heap_.begin(), heap_.end(), later);
}

// While calls fire, the ones scheduled in this frame wait aside in deferred_; they still count.
void TimedCalls::cancel(const Component& target, std::string_view method) {
    for (auto* list : {&heap_, &deferred_}) {
        for (auto& e : *list) {
            if (e.target == &target && e.method->name == method)
                e.cancelled = true;
        }
    }
}

void TimedCalls::cancelAll(const Component& target) {
    for (auto* list : {&heap_, &deferred_}) {
        for (auto& e : *list) {
            if (e.target == &target)
                e.cancelled = true;
        }
    }
}

bool TimedCalls::pending(const Component& target, std::string_view method) const {
    auto matches = [&](const Entry& e) {
        return !e.cancelled && e.target == &target && e.method->name == method && e.targetRef;
    };
    return std::any_of(heap_.begin(), heap_.end(), matches) ||
           std::any_of(deferred_.begin(), deferred_.end(), matches);
}

std::size_t TimedCalls::count() const {
    auto live = [](const Entry& e) { return !e.cancelled && e.targetRef; };
    return std::count_if(heap_.begin(), heap_.end(), live) +
           std::count_if(deferred_.begin(), deferred_.end(), live);
}

void TimedCalls::fire(double now, std::uint64_t frame) {
    constexpr double kEpsilon = 1e-7;
    // Calls scheduled in this frame (also from inside a call) wait for the next one.
    while (!heap_.empty() && heap_.front().due <= now + kEpsilon) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        Entry e = std::move(heap_.back());
        heap_.pop_back();
        if (e.cancelled || !e.targetRef) continue;
        if (e.frame >= frame) {
            deferred_.push_back(std::move(e));
            continue;
        }
        if (e.interval > 0.0) {
            // Back on the heap before the call, so that a cancel inside the call reaches it.
            Entry next = e;
            // Counts from the due time, not from now, so late frames don't shift the rhythm: due
            // 1.0, interval 0.5, fired at 1.1, next due 1.5.
            next.due += e.interval;
            next.order = nextOrder_++;
            // A repeat that is already due again is therefore deferred, which limits it to one run
            // per frame and lets the loop end.
            next.frame = frame;
            heap_.push_back(std::move(next));
            std::push_heap(heap_.begin(), heap_.end(), later);
        }
        e.method->call(*e.targetRef.get(), MethodArg{});
    }
    for (auto& e : deferred_) {
        heap_.push_back(std::move(e));
        std::push_heap(heap_.begin(), heap_.end(), later);
    }
    deferred_.clear();
}

}  // namespace engine
