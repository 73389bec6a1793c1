#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace fuzz {

// One engine for the whole run, over the shipped assets, with every component class and asset
// loader registered, a silent log and an in-memory preference store.
engine::Engine& engine();

std::string text(const std::uint8_t* data, std::size_t size);

// A folder of this process in memory-backed storage.
const std::filesystem::path& scratchFolder();

}  // namespace fuzz
