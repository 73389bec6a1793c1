/*
 * Gives the fuzz targets their shared ground: an engine built once per process, input bytes as a
 * string, and a scratch folder.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <memory>

#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/GameComponents.h"

namespace fuzz {

engine::Engine& engine() {
    // The lambda runs on the first call only, so registration and the preference store are set up
    // once.
    static std::unique_ptr<engine::Engine> instance = [] {
        engine::Log::setEcho(false);
        engine::registerEngineComponents();
        game::registerGameComponents();
        engine::Prefs::install(std::make_unique<engine::MemoryPreferenceStore>());
        return std::make_unique<engine::Engine>(engine::Engine::Options{PARKBUILDER_ASSET_DIR});
    }();
    // The log keeps every line; a long run would fill the memory with them.
    engine::Log::clear();
    return *instance;
}

std::string text(const std::uint8_t* data, std::size_t size) {
    // The explicit size keeps zero bytes inside the input.
    return std::string(reinterpret_cast<const char*>(data), size);
}

const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path shm = "/dev/shm";
        std::error_code ec;
        // With an error code, a missing folder yields false instead of throwing, and the system's
        // temporary folder is used.
        const auto base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        // The process id keeps fuzzers running side by side apart.
        return base / ("parkbuilder-fuzz-" + std::to_string(::getpid()));
    }();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace fuzz
