/*
 * Measures CPU time by difference: since() reads the running totals of the process's threads,
 * subtracts the stored reading and keeps the new one, so start() has to set the baseline first.
 */
#include "bench/views/ThreadCpu.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace bench {
namespace {

std::map<long, std::uint64_t> readThreads() {
    std::map<long, std::uint64_t> threads;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream in(entry.path() / "schedstat");
        std::uint64_t onCpu = 0;
        if (in >> onCpu)
            threads[std::stol(entry.path().filename().string())] = onCpu;
    }
    return threads;
}

}  // namespace

void ThreadCpu::start() {
    last_ = readThreads();
}

ThreadCpu::Split ThreadCpu::since() {
    auto now = readThreads();
    // On Linux the main thread's id equals the process id.
    const long mainThread = static_cast<long>(getpid());
    Split split;
    for (const auto& [tid, onCpu] : now) {
        const auto before = last_.find(tid);
        // A thread without an earlier reading counts in full: 5000000 ns adds 0.005 s.
        const std::uint64_t ran = onCpu - (before == last_.end() ? 0 : before->second);
        (tid == mainThread ? split.mainSeconds : split.othersSeconds) +=
            static_cast<double>(ran) * 1e-9;
    }
    last_ = std::move(now);
    return split;
}

}  // namespace bench
