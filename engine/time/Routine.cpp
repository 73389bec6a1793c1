/*
 * Runs component coroutines from one suspension to the next. Starting a routine runs it at once up
 * to its first wait; the awaited object records in the promise what it waits for, and the two
 * phases of a frame ask due() about that record and resume what is ready. Stopping only marks an
 * entry, and collect() later frees the coroutine frame, once no resume is under way.
 */
#include "engine/time/Routine.h"

#include <algorithm>

#include "engine/component/Component.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"

namespace engine {

// Returning normally sends the coroutine to its final suspend, so done() turns true and collect()
// frees it. Rethrowing would leave resume() before it restores `depth_` and `running`.
void Routine::promise_type::unhandled_exception() {
    Log::error("a routine threw an exception; it has been stopped");
}

// The frame held so far is destroyed first, as nothing else would free it. Without the self test,
// moving a routine onto itself would destroy it.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace detail {
double scaledNow() { return Engine::current().time().time(); }
double realNow() { return Engine::current().time().realtimeSinceStartup(); }
std::uint64_t frameNow() { return Engine::current().time().frameCount(); }
}  // namespace detail

// A finished, stopped or unknown routine lets the waiter go on without suspending. Ids start at 1,
// so a default handle never counts as running.
bool WaitRoutine::await_ready() const {
    return !Engine::current().routines().running(routine);
}

// Entries hold bare coroutine handles that do not free themselves, so the frames have to go
// through collect().
RoutineScheduler::~RoutineScheduler() { stopEverything(); }

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine, std::string name) {
    Routine::Handle handle = routine.release();
    // An empty routine gives a handle with id 0, which tests false.
    if (!handle) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = handle;
    entry->owner = &owner;
    entry->ownerRef = &owner;
    entry->name = std::move(name);
    Entry* raw = entry.get();
    // Stored before its first run, so the routine can already be found and stopped from inside its
    // own body.
    entries_.push_back(std::move(entry));
    // Taken before collect(), which frees the entry if the routine ended without waiting.
    const RoutineHandle result{raw->id};
    resume(*raw);  // a routine runs up to its first wait in the caller's step
    collect();
    return result;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& e : entries_) {
        // Only a mark: a routine that stops itself still runs on to its next suspension or its
        // end.
        if (e->id == handle.id) e->stopped = true;
    }
    collect();
}

void RoutineScheduler::stop(const Component& owner, std::string_view name) {
    for (auto& e : entries_) {
        if (e->owner == &owner && e->name == name) e->stopped = true;
    }
    collect();
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& e : entries_) {
        if (e->owner == &owner) e->stopped = true;
    }
    collect();
}

void RoutineScheduler::stopEverything() {
    for (auto& e : entries_) e->stopped = true;
    collect();
}

// A routine whose owner was destroyed has ended, even before the end of the frame frees it.
bool RoutineScheduler::live(const Entry& e) {
    return !e.stopped && !e.handle.done() && e.ownerRef;
}

bool RoutineScheduler::running(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->id == handle.id && live(*e); });
}

std::size_t RoutineScheduler::count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return live(*e); });
}

bool RoutineScheduler::due(const Entry& entry, bool endOfFramePhase) const {
    // A routine that is being resumed is not suspended, and resuming it again would be undefined.
    if (entry.stopped || entry.running || entry.handle.done()) return false;
    const RoutineWait& w = entry.handle.promise().wait;
    const Time& time = Engine::current().time();
    // Waits measured against a clock never end in the frame that started them.
    constexpr double kEpsilon = 1e-7;
    if (endOfFramePhase) return w.kind == RoutineWait::Kind::EndOfFrame;
    // Holds for conditions and awaited routines too: a wait begun in frame 10 is first tested in
    // frame 11, even with zero seconds.
    if (w.frame >= time.frameCount()) return false;
    switch (w.kind) {
        case RoutineWait::Kind::ScaledTime:
            return time.time() + kEpsilon >= w.until;
        case RoutineWait::Kind::RealTime:
            return time.realtimeSinceStartup() + kEpsilon >= w.until;
        case RoutineWait::Kind::NextFrame:
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::Condition:
            return !w.condition || w.condition();
        case RoutineWait::Kind::Routine:
            return !running(RoutineHandle{w.routine});
        case RoutineWait::Kind::EndOfFrame:
            return false;
    }
    return false;
}

void RoutineScheduler::resume(Entry& entry) {
    // The body may use its component, so it must not run once the owner is gone.
    if (!entry.ownerRef) {
        entry.stopped = true;
        return;
    }
    entry.running = true;
    // A routine can start another while it runs, so resumes nest; a count, unlike a flag, keeps
    // collect() off until the outermost returns.
    ++depth_;
    Routine::Handle h = entry.handle;
    h.resume();
    --depth_;
    entry.running = false;
}

void RoutineScheduler::resumeFramePhase() {
    // Routines started while this phase runs wait for the next frame.
    const std::size_t count = entries_.size();
    // Walks by index because a resumed routine may start another and make the vector reallocate.
    // The entries live on the heap, so `e` stays valid.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (due(e, false)) resume(e);
    }
    collect();
}

void RoutineScheduler::resumeEndOfFramePhase() {
    // A routine that waits for the end of the frame again during this pass is not reached twice;
    // it resumes in the next frame's pass.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (due(e, true)) resume(e);
    }
    collect();
}

void RoutineScheduler::collect() {
    if (depth_ > 0) return;
    auto finished = [](const std::unique_ptr<Entry>& e) {
        return e->stopped || e->handle.done() || !e->ownerRef;
    };
    // Destroying a frame runs the destructors of its locals, which may stop other routines; take
    // the finished entries out first so the list is never changed while it is walked.
    std::vector<std::unique_ptr<Entry>> done;
    // Stable, so the survivors keep their start order, which is also the order they resume in: A,
    // B, C with B finished becomes A, C.
    auto split = std::stable_partition(entries_.begin(), entries_.end(),
                                       [&](const auto& e) { return !finished(e); });
    for (auto it = split; it != entries_.end(); ++it) done.push_back(std::move(*it));
    entries_.erase(split, entries_.end());
    // While raised, a stop() from a destructor only marks its entry, which a later collect()
    // frees.
    ++depth_;
    for (auto& e : done) e->handle.destroy();
    --depth_;
}

}  // namespace engine
