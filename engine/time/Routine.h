#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, ScaledTime, RealTime, NextFrame, EndOfFrame, Condition, Routine };
    Kind kind = Kind::None;
    double until = 0.0;                 // ScaledTime / RealTime: the clock value to reach
    std::uint64_t frame = 0;            // the frame in which the routine suspended
    std::function<bool()> condition;    // Condition
    std::uint64_t routine = 0;          // Routine: the id of the routine to outlive
};

// A resumable routine of a component: a C++20 coroutine that waits with `co_await`.
//
//   Routine Drill::BreakRock() {
//       co_await WaitSeconds{3.f};
//       ...
//       co_await EndOfFrame{};
//   }
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

// Identifies a started routine; stopping a finished one does nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
RoutineWait& waitOf(std::coroutine_handle<> h);
double scaledNow();
double realNow();
std::uint64_t frameNow();
}  // namespace detail

// Waits N seconds of scaled game time (so it nearly stands still while play is frozen).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::ScaledTime, detail::scaledNow() + seconds,
                            detail::frameNow(), {}, 0};
    }
    void await_resume() const noexcept {}
};

// Waits N seconds of real time, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::RealTime, detail::realNow() + seconds,
                            detail::frameNow(), {}, 0};
    }
    void await_resume() const noexcept {}
};

// Waits until the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::NextFrame, 0.0, detail::frameNow(), {}, 0};
    }
    void await_resume() const noexcept {}
};

// Waits until the end of the current frame (after every frame callback and timed call).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::EndOfFrame, 0.0, detail::frameNow(), {}, 0};
    }
    void await_resume() const noexcept {}
};

// Waits until a condition holds; it is tested once a frame in the routine phase.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::Condition, 0.0, detail::frameNow(), condition, 0};
    }
    void await_resume() const noexcept {}
};

// Waits until another routine has finished or been stopped.
struct WaitRoutine {
    RoutineHandle routine;
    bool await_ready() const;
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = {RoutineWait::Kind::Routine, 0.0, detail::frameNow(), {}, routine.id};
    }
    void await_resume() const noexcept {}
};

// Runs every routine of every component. A routine is resumed only from the routine phase or the
// end-of-frame phase of a frame, never from inside another callback.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle start(Component& owner, Routine routine, std::string name);
    void stop(RoutineHandle handle);
    void stop(const Component& owner, std::string_view name);
    void stopAll(const Component& owner);
    void stopEverything();
    bool running(RoutineHandle handle) const;
    std::size_t count() const;

    void resumeFramePhase();
    void resumeEndOfFramePhase();

private:
    struct Entry {
        std::uint64_t id = 0;
        Routine::Handle handle;
        const Component* owner = nullptr;
        Ref<Component> ownerRef;
        std::string name;
        bool stopped = false;
        bool running = false;
    };

    static bool live(const Entry& entry);
    bool due(const Entry& entry, bool endOfFramePhase) const;
    void resume(Entry& entry);
    void collect();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;  // resumes under way; frames are freed only at depth 0
};

}  // namespace engine
