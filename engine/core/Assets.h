#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Asset.h"

namespace engine {

// Loads assets by path under the asset folder and shares them: "prefabs/excavator" and
// "prefabs/excavator.json" are the same asset. Each kind of asset registers its own loader.
class Assets {
  public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file,
                                                        std::string& error)>;

    explicit Assets(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    void registerLoader(std::type_index type, std::string extension, Loader loader);

    std::shared_ptr<Asset> load(std::type_index type, const std::string& path, std::string& error);
    template <class T>
    std::shared_ptr<T> load(const std::string& path, std::string& error) {
        return std::static_pointer_cast<T>(load(typeid(T), path, error));
    }
    template <class T>
    std::shared_ptr<T> load(const std::string& path) {
        std::string error;
        return load<T>(path, error);
    }

    // Asset paths are kept without the extension, so both spellings name one asset.
    static std::string normalise(const std::string& path, const std::string& extension);
    // Why `path` cannot name an asset (empty when it can): too long, absolute, or climbing out.
    static std::string pathProblem(std::string_view path);
    static constexpr std::size_t kMaxAssetPath = 255;

  private:
    static std::shared_ptr<Asset> loadFile(const Loader& loader, const std::filesystem::path& file,
                                           std::string& error);
    struct Kind {
        std::string extension;
        Loader loader;
    };
    std::filesystem::path root_;
    std::map<std::type_index, Kind> kinds_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache_;
};

}  // namespace engine
