/*
 * Picks the folder for saved data from the environment, with the working directory as the
 * fallback; it only builds a path and creates nothing on disk.
 */
#include "engine/prefs/DataDir.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path currentFolder() {
    // With an error_code, a failure such as a deleted working directory does not throw; the
    // relative path "." is returned instead.
    std::error_code ec;
    auto folder = std::filesystem::current_path(ec);
    return ec ? std::filesystem::path(".") : folder;
}

}  // namespace

std::filesystem::path defaultDataDir() {
#if defined(__linux__)
    constexpr const char* kFolderName = "animal-park-builder";
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base-directory convention asks.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / kFolderName;
    }
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / kFolderName;
#endif
    return currentFolder();
}

}  // namespace engine
