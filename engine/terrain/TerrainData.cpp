/*
 * Stores a terrain's height map and its layered paint weights, reads and writes them in blocks,
 * and builds them from JSON. Both maps are flat arrays, row after row along z, and the weights of
 * one paint sample lie side by side. Values that come in through block writes or JSON are clamped
 * to 0..1. `load` reads a file and leaves the checking to `fromJson`, which returns either
 * complete data or null with a message.
 */
#include "engine/terrain/TerrainData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/io/JsonFile.h"

namespace engine {
namespace {

struct Block {
    int x0, z0, x1, z1;  // the part of the block inside the map, in map samples
};

// The end is exclusive. On a map 10 wide, x = -2 with width 5 gives 0 to 3. A block wholly off the
// map ends at or before its start, so the loops of the setters do nothing.
Block clip(int x, int z, int width, int height, int mapWidth, int mapHeight) {
    return {std::max(x, 0), std::max(z, 0), std::min(x + width, mapWidth),
            std::min(z + height, mapHeight)};
}

}  // namespace

// The arrays are sized from the clamped members, not the parameters, so those members must be
// declared before the arrays. At least 2 points a side keeps `resolution - 1`, by which Terrain
// and its collider divide, above zero.
TerrainData::TerrainData(int heightmapResolution, glm::vec3 size, int alphamapWidth,
                         int alphamapHeight, int alphamapLayers)
    : resolution_(std::max(2, heightmapResolution)),
      size_(size),
      alphaWidth_(std::max(1, alphamapWidth)),
      alphaHeight_(std::max(1, alphamapHeight)),
      layers_(std::max(1, alphamapLayers)),
      heights_(static_cast<std::size_t>(resolution_) * resolution_, 0.f),
      weights_(static_cast<std::size_t>(alphaWidth_) * alphaHeight_ * layers_, 0.f) {
    // Gives each sample full weight on layer 0, the first of its group.
    for (std::size_t i = 0; i < weights_.size(); i += layers_)
        weights_[i] = 1.f;
}

std::vector<float> TerrainData::getHeights(int x, int z, int width, int height) const {
    // Zeros stay wherever the block hangs over the edge of the map.
    std::vector<float> out(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0.f);
    const Block b = clip(x, z, width, height, resolution_, resolution_);
    for (int j = b.z0; j < b.z1; ++j) {
        const float* row = &heights_[static_cast<std::size_t>(j) * resolution_];
        // The source is indexed by map position, the target by position in the block. With x = -2,
        // b.x0 is 0 and the copy starts at column 2 of the output row.
        std::copy(row + b.x0, row + b.x1, &out[(j - z) * width + (b.x0 - x)]);
    }
    return out;
}

void TerrainData::setHeights(int x, int z, int width, int height, std::span<const float> values) {
    // A span that is too short rejects the whole write, so a block is never half applied; extra
    // values at the end are ignored.
    if (width <= 0 || height <= 0 || values.size() < static_cast<std::size_t>(width) * height)
        return;
    const Block b = clip(x, z, width, height, resolution_, resolution_);
    for (int j = b.z0; j < b.z1; ++j) {
        for (int i = b.x0; i < b.x1; ++i) {
            // `values` keeps the layout of the unclipped block, hence the offsets from x and z,
            // not from the clipped corner.
            heights_[static_cast<std::size_t>(j) * resolution_ + i] =
                std::clamp(values[(j - z) * width + (i - x)], 0.f, 1.f);
        }
    }
}

std::vector<float> TerrainData::getAlphamaps(int x, int z, int width, int height) const {
    std::vector<float> out(
        static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * layers_, 0.f);
    const Block b = clip(x, z, width, height, alphaWidth_, alphaHeight_);
    for (int j = b.z0; j < b.z1; ++j) {
        // Counted in floats, so sample positions are multiplied by the layer count; each row is
        // then copied with all its layers at once.
        const float* row = &weights_[(static_cast<std::size_t>(j) * alphaWidth_ + b.x0) * layers_];
        std::copy(row, row + (b.x1 - b.x0) * layers_,
                  &out[((j - z) * width + (b.x0 - x)) * layers_]);
    }
    return out;
}

// Each weight is clamped by itself and the layers of a sample are not brought to a sum of 1; that
// is up to the caller.
void TerrainData::setAlphamaps(int x, int z, int width, int height, std::span<const float> values) {
    if (width <= 0 || height <= 0 ||
        values.size() < static_cast<std::size_t>(width) * height * layers_) {
        return;
    }
    const Block b = clip(x, z, width, height, alphaWidth_, alphaHeight_);
    for (int j = b.z0; j < b.z1; ++j) {
        for (int i = b.x0; i < b.x1; ++i) {
            for (int l = 0; l < layers_; ++l) {
                // With 16 samples a row and 3 layers, layer 1 of sample (2, 1) is at (1 × 16 + 2)
                // × 3 + 1 = 55.
                weights_[(static_cast<std::size_t>(j) * alphaWidth_ + i) * layers_ + l] =
                    std::clamp(values[((j - z) * width + (i - x)) * layers_ + l], 0.f, 1.f);
            }
        }
    }
}

// Takes over the dimensions along with the values, since the arrays can only be indexed with the
// dimensions they were made for. The object itself stays, so references to it hold, but pointers
// into its arrays may not.
void TerrainData::copyFrom(const TerrainData& other) {
    resolution_ = other.resolution_;
    size_ = other.size_;
    alphaWidth_ = other.alphaWidth_;
    alphaHeight_ = other.alphaHeight_;
    layers_ = other.layers_;
    heights_ = other.heights_;
    weights_ = other.weights_;
}

// The failing returns use the comma operator: the message is assigned to `error` first, then null
// is returned.
std::shared_ptr<TerrainData> TerrainData::fromJson(const nlohmann::json& j, std::string& error) {
    auto number = [&](const nlohmann::json& v) { return v.is_number(); };
    if (!j.is_object())
        return error = "expected an object", nullptr;
    if (!j.contains("heightmapResolution") || !j["heightmapResolution"].is_number_integer()) {
        return error = "\"heightmapResolution\" must be a whole number", nullptr;
    }
    const long long res = j["heightmapResolution"].get<long long>();
    if (res < 2 || res > 4097)
        return error = fmt::format("\"heightmapResolution\" {} is not 2..4097", res), nullptr;
    // A missing "size" becomes a JSON null, which fails the array test and gives the same message
    // as a malformed one.
    const auto& s = j.value("size", nlohmann::json());
    if (!s.is_array() || s.size() != 3 || !std::all_of(s.begin(), s.end(), number)) {
        return error = "\"size\" must be [x, y, z] in metres", nullptr;
    }
    const glm::vec3 size(s[0].get<float>(), s[1].get<float>(), s[2].get<float>());
    // Checked after the conversion to float, where 1e39 has become infinite and 1e-50 has become
    // 0; both are refused.
    const bool finite = std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(size.z);
    if (!finite || size.x <= 0 || size.y <= 0 || size.z <= 0)
        return error = "\"size\" must be above 0 and below 1e38", nullptr;
    const auto& a = j.value("alphamap", nlohmann::json::object());
    // A missing key gives the fallback, while a value that is not a whole number in 1..4096 gives
    // 0, which the check on width, height and layers then refuses.
    auto whole = [&](const char* key, int fallback) {
        if (!a.is_object() || !a.contains(key))
            return fallback;
        const bool fits = a[key].is_number_integer() && a[key].get<long long>() >= 1 &&
                          a[key].get<long long>() <= 4096;
        return fits ? a[key].get<int>() : 0;
    };
    const int aw = whole("width", 16), ah = whole("height", 16), layers = whole("layers", 1);
    if (aw < 1 || ah < 1 || layers < 1 || layers > 16) {
        return error =
                   "\"alphamap\" width, height and layers must be 1 or more (at most 4096, 4096 "
                   "and 16)",
               nullptr;
    }
    // A fill of 0 lies below the helper's lower limit but comes back as 0 all the same, which is
    // the layer wanted.
    const int fill = whole("fill", 0);
    if (fill < 0 || fill >= layers)
        return error = fmt::format("\"alphamap\" fill {} is not a layer (0..{})", fill, layers - 1),
               nullptr;
    auto data = std::make_shared<TerrainData>(res, size, aw, ah, layers);
    // Moves the full weight from layer 0, where the constructor put it, to the fill layer.
    // Clearing comes first, so that a fill of 0 still ends at 1.
    for (std::size_t i = 0; i < data->weights_.size(); i += layers) {
        data->weights_[i] = 0.f;
        data->weights_[i + fill] = 1.f;
    }

    // A full "heights" list wins over a single "height" for the whole map; with neither, the
    // terrain stays flat at 0.
    if (j.contains("heights")) {
        const auto& h = j["heights"];
        const std::size_t want = static_cast<std::size_t>(res) * res;
        if (!h.is_array() || h.size() != want || !std::all_of(h.begin(), h.end(), number)) {
            return error = fmt::format("\"heights\" must be {} numbers ({} × {})", want, res, res),
                   nullptr;
        }
        for (std::size_t i = 0; i < want; ++i)
            data->heights_[i] = std::clamp(h[i].get<float>(), 0.f, 1.f);
    } else if (j.contains("height")) {
        if (!j["height"].is_number())
            return error = "\"height\" must be a number 0..1", nullptr;
        std::fill(data->heights_.begin(), data->heights_.end(),
                  std::clamp(j["height"].get<float>(), 0.f, 1.f));
    }
    // Replaces the fill completely, with the layer changing fastest: width 2, height 1 and 3
    // layers need 6 numbers, the first 3 for the first sample.
    if (j.contains("weights")) {
        const auto& w = j["weights"];
        const std::size_t want = static_cast<std::size_t>(aw) * ah * layers;
        if (!w.is_array() || w.size() != want || !std::all_of(w.begin(), w.end(), number)) {
            return error = fmt::format("\"weights\" must be {} numbers ({} × {} × {} layers)", want,
                                       aw, ah, layers),
                   nullptr;
        }
        for (std::size_t i = 0; i < want; ++i)
            data->weights_[i] = std::clamp(w[i].get<float>(), 0.f, 1.f);
    }
    return data;
}

std::shared_ptr<TerrainData> TerrainData::load(const std::filesystem::path& file,
                                               std::string& error) {
    auto json = readJsonFile(file, error);
    if (!json)
        return nullptr;
    auto data = fromJson(*json, error);
    // Messages from `fromJson` don't name the file, so its path is put in front here.
    if (!data)
        error = fmt::format("{}: {}", file.string(), error);
    return data;
}

}  // namespace engine
