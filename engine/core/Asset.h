#pragma once

#include <string>

namespace engine {

// Something loaded from assets/ and shared: a prefab, a sound clip, a material. Its path is its
// identity ("the same texture" means the same asset path).
class Asset {
  public:
    virtual ~Asset() = default;
    const std::string& assetPath() const { return assetPath_; }
    void setAssetPath(std::string path) { assetPath_ = std::move(path); }

  private:
    std::string assetPath_;
};

}  // namespace engine
