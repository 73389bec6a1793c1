#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/prefs/ScratchDir.h"

namespace engine::testing {

// A throwaway asset folder (scenes/, prefabs/) that a test fills with the files it needs.
class AssetFolder {
  public:
    const std::filesystem::path& path() const { return dir_.path(); }

    // `relative` is under the asset folder, e.g. "scenes/Park.json".
    std::filesystem::path write(const std::string& relative, const std::string& text) const {
        const auto file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    std::filesystem::path scene(const std::string& name, const std::string& text) const {
        return write("scenes/" + name + ".json", text);
    }

  private:
    ScratchDir dir_;
};

}  // namespace engine::testing
