#pragma once

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace engine::testing {

// A folder of its own for one test, removed with everything in it when the test ends. Names are
// unique across the processes of a parallel test run.
class ScratchDir {
  public:
    ScratchDir() : path_(uniquePath()) { std::filesystem::create_directories(path_); }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const {
        return path_ / child;
    }

  private:
    static std::filesystem::path uniquePath() {
        static int counter = 0;
        std::random_device random;
        std::string name = "parkbuilder-prefs-" + std::to_string(::getpid()) + "-" +
                           std::to_string(counter++) + "-" + std::to_string(random());
        return std::filesystem::temp_directory_path() / name;
    }

    std::filesystem::path path_;
};

}  // namespace engine::testing
