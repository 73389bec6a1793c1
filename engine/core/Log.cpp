/*
 * Keeps log lines in memory, each stamped with the current frame number, and echoes them to stderr
 * unless that is turned off. All state sits in one object behind one mutex, which each public
 * function that touches it holds until it returns.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// A long session must not grow without bound: past this many lines the oldest half goes.
constexpr std::size_t kMaxCapturedLines = 200000;

struct LogState {
    std::mutex mutex;
    std::vector<LogLine> lines;
    std::size_t dropped = 0;  // lines let go from the front; line numbers stay absolute
    bool echo = true;
    std::uint64_t frame = 0;
};

// Built on first use, so logging also works while other static objects are still being
// constructed.
LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

}  // namespace

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // At 200000 lines the oldest 100000 go and `dropped` grows by as many, so lineCount() does not
    // jump back.
    if (s.lines.size() >= kMaxCapturedLines) {
        const std::size_t half = s.lines.size() / 2;
        s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(half));
        s.dropped += half;
    }
    s.lines.push_back(LogLine{level, std::string(text), s.frame});
    if (s.echo) {
        // The length is passed along because a string_view need not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
}

std::vector<LogLine> Log::lines() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.lines;
}

std::size_t Log::lineCount() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.dropped + s.lines.size();
}

// Matches whole lines, not parts of them. `fromLine` is an absolute number, as lineCount() gives:
// with 100000 dropped, 150000 starts at index 50000, and a line already dropped starts at 0.
bool Log::contains(std::string_view text, std::size_t fromLine) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    const std::size_t start = fromLine > s.dropped ? fromLine - s.dropped : 0;
    for (std::size_t i = start; i < s.lines.size(); ++i) {
        if (s.lines[i].text == text)
            return true;
    }
    return false;
}

// Numbering starts again at 0, so counts taken before a clear no longer fit contains().
void Log::clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.dropped = 0;
}

void Log::setEcho(bool echo) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Log::setFrame(std::uint64_t frame) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.frame = frame;
}

}  // namespace engine
