/*
 * Builds a complete engine run for one test over a temporary asset folder, and takes it down again
 * afterwards. The real asset folders are reached through symbolic links, while scenes go into a
 * real folder of their own. Writing an asset first replaces the links on its path, and loading a
 * scene goes through that same write. Frames advance only when a test asks for them.
 */
#include "tests/support/GameTest.h"

#include <fstream>
#include <random>

#include "engine/EngineComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/LocalClock.h"
#include "game/GameComponents.h"

namespace testing_support {

GameTest::GameTest() {
    std::random_device rd;
    // Two random numbers go into the name, so tests running at the same time get separate folders.
    assetDir_ = std::filesystem::temp_directory_path() /
                ("parkbuilder-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(assetDir_ / "scenes");
    // The game's own prefabs, sounds and settings stay reachable under their usual paths, with
    // the looks the prefabs are drawn with.
    for (const char* folder : {"prefabs", "sounds", "settings", "levels", "materials", "textures",
                               "animations", "terrains"}) {
        const auto real = std::filesystem::path(PARKBUILDER_ASSET_DIR) / folder;
        if (std::filesystem::exists(real)) {
            std::filesystem::create_directory_symlink(real, assetDir_ / folder);
        }
    }
    engine::Log::setEcho(false);
    // The log is shared by the whole process. Clearing it keeps a test from finding lines written
    // by an earlier one.
    engine::Log::clear();
    engine_ = std::make_unique<engine::Engine>(engine::Engine::Options{assetDir_});
    engine::registerEngineComponents();
    game::registerGameComponents();
    engine::installAudio(*engine_, true);
    engine::installPhysics(*engine_);
    game::resetGameState();
    engine::Prefs::install(std::make_unique<engine::MemoryPreferenceStore>());
}

GameTest::~GameTest() {
    // The engine goes first, while the game state and the asset folder still exist. Resetting the
    // state afterwards also clears what the scene changed as it was destroyed.
    engine_.reset();
    game::resetGameState();
    engine::LocalClock::useDeviceClock();
    std::error_code ignored;
    // remove_all deletes the links themselves and does not follow them, so the real assets stay.
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(assetDir_, ignored);
}

void GameTest::writeAsset(const std::string& relativePath, const std::string& text) {
    const auto file = assetDir_ / relativePath;
    detachSharedFolders(file.lexically_relative(assetDir_).parent_path());
    std::filesystem::create_directories(file.parent_path());
    // Opening a linked file for writing would overwrite the real asset behind it, so the link is
    // removed first.
    if (std::filesystem::is_symlink(file))
        std::filesystem::remove(file);
    std::ofstream(file) << text;
}

// The game's folders are linked in whole; a test that writes a file of its own into one gets
// private folders of links on the way instead, so it never writes into the game's assets or races
// another test writing the same name.
void GameTest::detachSharedFolders(const std::filesystem::path& relativeFolder) {
    auto folder = assetDir_;
    for (const auto& part : relativeFolder) {
        folder /= part;
        if (!std::filesystem::is_symlink(folder))
            continue;
        // The target must be read before the link is removed. For "prefabs/ui/a.json", prefabs
        // becomes a folder of links; ui is then itself a link and is opened up the same way in the
        // next round.
        const auto real = std::filesystem::read_symlink(folder);
        std::filesystem::remove(folder);
        std::filesystem::create_directory(folder);
        for (const auto& entry : std::filesystem::directory_iterator(real))
            std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
    }
}

void GameTest::loadScene(const std::string& name, const std::string& json) {
    writeAsset("scenes/" + name + ".json", json);
    // A failed ASSERT returns from this helper only, so the calling test carries on. The log lines
    // are gathered just for the failure message.
    ASSERT_TRUE(engine_->scenes().loadSceneNow(name)) << [] {
        std::string all;
        for (const auto& l : engine::Log::lines())
            all += l.text + "\n";
        return all;
    }();
}

void GameTest::runFrames(int count, double frameTime) {
    for (int i = 0; i < count; ++i)
        engine_->runFrame(frameTime);
}

void GameTest::runSeconds(double seconds, double frameTime) {
    // Adding 0.5 rounds to the nearest frame: 3.1 seconds at 1/60 is 186 frames, even if the
    // division lands slightly below that.
    runFrames(static_cast<int>(seconds / frameTime + 0.5), frameTime);
}

engine::SceneObject& GameTest::find(const std::string& path) {
    engine::SceneObject* o = engine_->scenes().find(path);
    if (!o)
        throw std::runtime_error("no object at " + path);
    return *o;
}

}  // namespace testing_support
