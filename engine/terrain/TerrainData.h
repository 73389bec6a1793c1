#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// The shape and paint of a terrain: a square height map of normalised heights (0 the terrain's
// base, 1 its full height, size.y in metres) and a texture-weight map of per-sample, per-layer
// weights 0..1. Blocks are read and written at a sample offset; x runs along world X and z along
// world Z, and a block's values are row by row along z: value (i along x, j along z) is at
// j * width + i, with the layers of one weight sample side by side.
//
// Blocks reaching past the map are cut to the map; values are clamped to 0..1.
class TerrainData : public Asset {
  public:
    TerrainData(int heightmapResolution, glm::vec3 size, int alphamapWidth, int alphamapHeight,
                int alphamapLayers);

    // The file format (assets/terrains/NAME.json):
    //   { "heightmapResolution": 129, "size": [100, 20, 100],
    //     "height": 0.3  or  "heights": [ resolution × resolution numbers, row by row along Z ],
    //     "alphamap": { "width": 64, "height": 64, "layers": 2, "fill": 1 },
    //     "weights": [ width × height × layers numbers ]  (optional: layer "fill", 0 unless
    //                  given, everywhere) }
    static std::shared_ptr<TerrainData> fromJson(const nlohmann::json& j, std::string& error);
    static std::shared_ptr<TerrainData> load(const std::filesystem::path& file, std::string& error);

    int heightmapResolution() const { return resolution_; }
    glm::vec3 size() const { return size_; }
    int alphamapWidth() const { return alphaWidth_; }
    int alphamapHeight() const { return alphaHeight_; }
    int alphamapLayers() const { return layers_; }

    float height(int x, int z) const { return heights_[z * resolution_ + x]; }
    float weight(int x, int z, int layer) const {
        return weights_[(static_cast<std::size_t>(z) * alphaWidth_ + x) * layers_ + layer];
    }
    std::vector<float> getHeights(int x, int z, int width, int height) const;
    void setHeights(int x, int z, int width, int height, std::span<const float> values);
    std::vector<float> getAlphamaps(int x, int z, int width, int height) const;
    void setAlphamaps(int x, int z, int width, int height, std::span<const float> values);

    // Takes over another terrain's heights and weights (the pristine copy into the live one).
    void copyFrom(const TerrainData& other);
    const std::vector<float>& heights() const { return heights_; }

  private:
    int resolution_;
    glm::vec3 size_;
    int alphaWidth_;
    int alphaHeight_;
    int layers_;
    std::vector<float> heights_;
    std::vector<float> weights_;
};

}  // namespace engine
