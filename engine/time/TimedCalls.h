#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
struct MethodInfo;

// Calls of a component's registered methods by name after a delay, once or repeating, in scaled
// time. A call scheduled in a frame never fires in that same frame.
class TimedCalls {
public:
    void schedule(Component& target, const MethodInfo& method, double due, double interval);
    void cancel(const Component& target, std::string_view method);
    void cancelAll(const Component& target);
    bool pending(const Component& target, std::string_view method) const;
    std::size_t count() const;

    // Fires every call that is due at the given scaled time, earliest first.
    void fire(double now, std::uint64_t frame);

private:
    struct Entry {
        double due = 0.0;
        std::uint64_t order = 0;  // schedule order breaks ties between equal due times
        std::uint64_t frame = 0;  // the frame it was scheduled in
        double interval = -1.0;   // below zero: once
        const Component* target = nullptr;
        Ref<Component> targetRef;
        const MethodInfo* method = nullptr;
        bool cancelled = false;
    };
    static bool later(const Entry& a, const Entry& b);

    std::vector<Entry> heap_;
    std::vector<Entry> deferred_;  // due, but scheduled in the frame that is firing
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
