#pragma once

#include <cstdint>
#include <map>

namespace bench {

// CPU time this process's threads have run, read from /proc/self/task/*/schedstat (nanoseconds
// on a CPU, whatever else the machine is doing). On a shared, busy machine a frame's wall time
// swings with the neighbours' load; the CPU time it took changes far less, so it is what a
// comparison of two builds goes by.
class ThreadCpu {
  public:
    struct Split {
        double mainSeconds = 0;    // the game's own thread: the frame, the GL calls, vertex work
        double othersSeconds = 0;  // every other thread: the software rasteriser's workers
    };

    // Remembers where every thread stands now.
    void start();
    // What the threads ran since the last start() or since(), and starts the count afresh.
    Split since();

  private:
    std::map<long, std::uint64_t> last_;
};

}  // namespace bench
