#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/render/Texture.h"

namespace engine {

// How a surface is drawn: a shader ("Standard" lit, "Unlit", "Sky"), a colour, a main texture with
// its offset and scale, and named float, int and colour properties and keywords. The "Standard"
// shader reads "_Mode" (0 opaque, 1 cut-out, 2 fade, 3 see-through), "_SrcBlend", "_DstBlend",
// "_ZWrite" and the alpha keywords, so game code can switch a placeholder to a solid surface.
class Material : public Asset {
  public:
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    Material();
    explicit Material(std::string shader);
    // A renderer's own instance starts as a copy of the shared material.
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    const std::string& shader() const { return shader_; }

    Color color{1.f, 1.f, 1.f, 1.f};
    std::shared_ptr<Texture> mainTexture;
    glm::vec2 mainTextureScale{1.f, 1.f};
    glm::vec2 mainTextureOffset{0.f, 0.f};

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    bool hasFloat(std::string_view name) const;
    void setInt(std::string_view name, int value);
    int getInt(std::string_view name) const;
    void setColor(std::string_view name, const Color& value);
    Color getColor(std::string_view name, const Color& fallback = {}) const;

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;

    // Texture properties by name; "_MainTex" is the main texture.
    void setTextureOffset(std::string_view property, const glm::vec2& offset);
    glm::vec2 textureOffset(std::string_view property) const;
    std::shared_ptr<Texture> texture(std::string_view property) const;

    // -1 means the shader's own queue: see-through modes draw after the opaque world.
    int renderQueue = -1;
    int effectiveRenderQueue() const;
    bool blends() const;
    bool writesDepth() const { return getInt("_ZWrite") != 0; }
    float alphaCutoff() const;

    // Reads {"shader": "Standard", "color": "#FFC629", "texture": "textures/stripes", ...}.
    // `loadTexture` resolves texture paths; errors name the property at fault.
    using TextureLoader =
        std::function<std::shared_ptr<Texture>(const std::string& path, std::string& error)>;
    static std::shared_ptr<Material> fromJson(const nlohmann::json& d,
                                              const TextureLoader& loadTexture, std::string& error);

  private:
    std::string shader_ = "Standard";
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, Color, std::less<>> colors_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine
