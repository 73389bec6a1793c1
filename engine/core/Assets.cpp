/*
 * Turns a type and a path into a shared asset. A load finds the loader registered for the type,
 * vets the path, looks in the cache and only then reads the disk. Failures return null with the
 * reason in `error`, and are not cached, so a later load tries again.
 */
#include "engine/core/Assets.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <system_error>

namespace engine {

// Registering a type again replaces its loader but leaves assets already cached. The loader must
// return that very type, because the typed load() casts the result without checking.
void Assets::registerLoader(std::type_index type, std::string extension, Loader loader) {
    kinds_[type] = Kind{std::move(extension), std::move(loader)};
}

// Strips one extension at most: with ".json", "a.json.json" becomes "a.json". A path that is
// nothing but the extension stays as it is.
std::string Assets::normalise(const std::string& path, const std::string& extension) {
    if (path.size() > extension.size() &&
        path.compare(path.size() - extension.size(), extension.size(), extension) == 0) {
        return path.substr(0, path.size() - extension.size());
    }
    return path;
}

std::string Assets::pathProblem(std::string_view path) {
    if (path.size() > kMaxAssetPath) {
        return fmt::format("asset path \"{}...\" is longer than {} characters", path.substr(0, 40),
                           kMaxAssetPath);
    }
    // Asset paths are relative paths below the asset folder: no way out, no way round it.
    const bool escapes = path.empty() || path.front() == '/' || path.find('\\') != path.npos ||
                         path.find(':') != path.npos || path.find('\0') != path.npos;
    // Whole path parts are compared, so "a..b" passes while "a/../b" is refused, even though it
    // would end up inside the folder.
    bool climbs = false;
    for (const auto& part : std::filesystem::path(path))
        climbs = climbs || part == "..";
    if (escapes || climbs)
        return fmt::format("asset path \"{}\" must stay inside the asset folder", path);
    return {};
}

// A loader reads values by type; one that meets a value of another type in a broken file says
// so instead of ending the game.
std::shared_ptr<Asset> Assets::loadFile(const Loader& loader, const std::filesystem::path& file,
                                        std::string& error) {
    try {
        return loader(file, error);
    } catch (const nlohmann::json::exception& e) {
        const std::string what = e.what();
        // The library's messages start with a bracketed exception id; the text after the first "]
        // " is the readable part.
        const auto bracket = what.find("] ");
        error = fmt::format("{}: a value has the wrong type or is out of range ({})", file.string(),
                            bracket == what.npos ? what : what.substr(bracket + 2));
        return nullptr;
    }
}

std::shared_ptr<Asset> Assets::load(std::type_index type, const std::string& path,
                                    std::string& error) {
    auto kind = kinds_.find(type);
    if (kind == kinds_.end()) {
        error = fmt::format("no loader for the asset \"{}\"", path);
        return nullptr;
    }
    if (auto problem = pathProblem(path); !problem.empty()) {
        error = problem;
        return nullptr;
    }
    // Cache key and file name both come from the stripped path, so either spelling finds the same
    // entry. The type is part of the key too, which lets two kinds of asset share a path.
    const std::string key = normalise(path, kind->second.extension);
    auto cached = cache_.find({type, key});
    if (cached != cache_.end())
        return cached->second;
    const std::filesystem::path file = root_ / (key + kind->second.extension);
    // With an error code, a failing file system query counts as "not found" instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = fmt::format("asset \"{}\" not found ({})", path, file.string());
        return nullptr;
    }
    std::shared_ptr<Asset> asset = loadFile(kind->second.loader, file, error);
    if (!asset)
        return nullptr;
    asset->setAssetPath(key);
    cache_[{type, key}] = asset;
    return asset;
}

}  // namespace engine
