#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"

namespace engine {

// A template of an object tree, as written in its file under assets/prefabs/. It is built into
// real objects each time it is spawned.
class Prefab : public Asset {
  public:
    Prefab(nlohmann::json root, std::filesystem::path file)
        : root_(std::move(root)), file_(std::move(file)) {}
    const nlohmann::json& root() const { return root_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    nlohmann::json root_;
    std::filesystem::path file_;
};

}  // namespace engine
