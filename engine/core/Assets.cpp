#include "engine/core/Assets.h"

#include <fmt/format.h>

namespace engine {

void Assets::registerLoader(std::type_index type, std::string extension, Loader loader) {
    kinds_[type] = Kind{std::move(extension), std::move(loader)};
}

std::string Assets::normalise(const std::string& path, const std::string& extension) {
    if (path.size() > extension.size() &&
        path.compare(path.size() - extension.size(), extension.size(), extension) == 0) {
        return path.substr(0, path.size() - extension.size());
    }
    return path;
}

std::shared_ptr<Asset> Assets::load(std::type_index type, const std::string& path,
                                    std::string& error) {
    auto kind = kinds_.find(type);
    if (kind == kinds_.end()) {
        error = fmt::format("no loader for the asset \"{}\"", path);
        return nullptr;
    }
    if (path.find("..") != std::string::npos || (!path.empty() && path.front() == '/')) {
        error = fmt::format("asset path \"{}\" must stay inside the asset folder", path);
        return nullptr;
    }
    const std::string key = normalise(path, kind->second.extension);
    auto cached = cache_.find({type, key});
    if (cached != cache_.end())
        return cached->second;
    const std::filesystem::path file = root_ / (key + kind->second.extension);
    if (!std::filesystem::exists(file)) {
        error = fmt::format("asset \"{}\" not found ({})", path, file.string());
        return nullptr;
    }
    std::shared_ptr<Asset> asset = kind->second.loader(file, error);
    if (!asset)
        return nullptr;
    asset->setAssetPath(key);
    cache_[{type, key}] = asset;
    return asset;
}

}  // namespace engine
