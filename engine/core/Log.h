#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::uint64_t frame = 0;  // the frame in which the line was written
};

// The game's log: plain lines to standard error and to an in-memory capture that tests and
// scenarios read. The game's own lines ("**** level fail ****") are behaviour, so they are written
// exactly as given, with no prefix in the capture.
class Log {
  public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // A copy, so a caller can read it while other threads keep writing. The capture keeps the
    // most recent lines of a long run; lineCount() and fromLine count from the start of the run.
    static std::vector<LogLine> lines();
    static std::size_t lineCount();
    static bool contains(std::string_view text, std::size_t fromLine = 0);
    static void clear();

    // Standard error echo; headless tests turn it off to keep their output readable.
    static void setEcho(bool echo);
    static void setFrame(std::uint64_t frame);
};

}  // namespace engine
