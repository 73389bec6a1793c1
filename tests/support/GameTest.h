#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Engine.h"
#include "engine/scene/SceneObject.h"

namespace testing_support {

// A fresh run of the game for one test: an engine over a temporary asset folder (with the real
// assets/ reachable through its "game" link), every component class registered, an empty
// in-memory preference store and the game's run-wide state cleared.
class GameTest : public ::testing::Test {
  protected:
    GameTest();
    ~GameTest() override;

    engine::Engine& engine() { return *engine_; }
    const std::filesystem::path& assetDir() const { return assetDir_; }

    // Writes a file under the temporary asset folder ("scenes/Test.json", "prefabs/a.json").
    void writeAsset(const std::string& relativePath, const std::string& text);
    // Writes a scene file and loads it as the active scene; fails the test when it does not load.
    void loadScene(const std::string& name, const std::string& json);

    void runFrames(int count, double frameTime = 1.0 / 60.0);
    void runSeconds(double seconds, double frameTime = 1.0 / 60.0);

    engine::SceneObject& find(const std::string& path);
    template <class T>
    T& component(const std::string& path) {
        T* c = find(path).getComponent<T>();
        if (!c)
            throw std::runtime_error("no such component on " + path);
        return *c;
    }

  private:
    void detachSharedFolders(const std::filesystem::path& relativeFolder);

    std::filesystem::path assetDir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
