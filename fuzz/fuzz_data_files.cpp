// Settings and data files, each read by the code the game reads it with: the build list, the
// kept reminders (notifications.json in the data folder), sound descriptions, the advert
// settings, and the other asset files a scene names (materials, textures, clips, timelines,
// terrains).

#include <fstream>

#include "engine/EngineComponents.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/SoundDescription.h"
#include "engine/core/Assets.h"
#include "engine/io/JsonFile.h"
#include "engine/platform/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AdSettings.h"
#include "engine/services/LocalNotifications.h"
#include "engine/terrain/TerrainData.h"
#include "fuzz/FuzzSupport.h"

namespace {

void readBuildList(const engine::Json& doc) {
    std::vector<std::string> names;
    std::string error;
    engine::SceneManager::readBuildList(doc, "build.json", names, error);
}

void readKeptReminders(const std::string& bytes) {
    const auto& folder = fuzz::scratchFolder();
    std::ofstream(folder / "notifications.json", std::ios::binary) << bytes;
    engine::LocalNotifications::install(folder);
    engine::LocalNotifications::takeDue();
}

void readSettings(const engine::Json& doc) {
    std::string error;
    engine::SoundDescription::parse(doc, "sound.json", error);
    engine::AdSettings::fromJson(doc, "ads.json", error);
}

// Asset files go through the asset loaders, as a scene field naming them would.
void loadAsAssets(const std::string& bytes) {
    const auto& folder = fuzz::scratchFolder();
    engine::Assets assets(folder);
    engine::registerEngineAssets(assets);
    for (const char* kind : {"materials", "textures", "animations", "timelines", "terrains"}) {
        std::error_code ec;
        std::filesystem::create_directories(folder / kind, ec);
        std::ofstream(folder / kind / "fuzz.json", std::ios::binary) << bytes;
    }
    std::string error;
    assets.load<engine::AnimationClip>("animations/fuzz", error);
    assets.load<engine::Material>("materials/fuzz", error);
    assets.load<engine::Texture>("textures/fuzz", error);
    assets.load<engine::Timeline>("timelines/fuzz", error);
    assets.load<engine::TerrainData>("terrains/fuzz", error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::engine();
    const std::string bytes = fuzz::text(data, size);
    readKeptReminders(bytes);
    std::string error;
    auto doc = engine::parseJsonText(bytes, "fuzz.json", error);
    if (!doc)
        return 0;
    readBuildList(*doc);
    readSettings(*doc);
    loadAsAssets(bytes);
    return 0;
}
