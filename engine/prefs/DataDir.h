#pragma once

#include <filesystem>

namespace engine {

// Where the game keeps what outlives a run (the preference store): the user's data folder on
// Linux, the current folder anywhere else.
std::filesystem::path defaultDataDir();

}  // namespace engine
