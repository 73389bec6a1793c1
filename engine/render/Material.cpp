/*
 * Stores a material's properties by name, derives its draw queue and alpha cutoff from them, and
 * builds materials from JSON. The main colour and main texture live in members of their own, and
 * the accessors send "_Color" and "_MainTex" there, so both ways of reaching them see one value.
 * fromJson starts from the constructor's defaults and writes the file's values over them through
 * the same setters. It stops at the first value it refuses and returns null, so a half-read
 * material never gets out.
 */
#include "engine/render/Material.h"

#include "engine/io/JsonFile.h"

namespace engine {
namespace {

// Accepts [r, g, b], [r, g, b, a], "#RRGGBB" or "#RRGGBBAA"; alpha is 1 when left out. On failure
// out keeps its old value.
bool parseColor(const nlohmann::json& v, Color& out) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (const auto& x : v) {
            if (!x.is_number())
                return false;
        }
        // Array numbers are used as they stand, on the scale where 1 is full, and are not clamped.
        // Only the hex form is divided by 255.
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
               v.size() == 4 ? v[3].get<float>() : 1.f};
        return true;
    }
    if (!v.is_string())
        return false;
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return false;
    // Must come before std::stoi, which throws on text without digits and would accept a sign or a
    // space within a pair.
    if (s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return false;
    // Pair i starts at character 1 + 2 * i, past the '#'. In "#FF8000", byte(1) reads "80" from
    // position 3, which is 128 / 255, about 0.5.
    auto byte = [&](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16) / 255.f; };
    out = {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.f};
    return true;
}

const nlohmann::json& member(const nlohmann::json& d, const char* key) {
    // Static, because a reference to it is returned. Being empty, it makes the loops in fromJson
    // run zero times for a section the file leaves out.
    static const nlohmann::json none = nlohmann::json::object();
    auto it = d.find(key);
    return it == d.end() ? none : *it;
}

}  // namespace

Material::Material() : Material("Standard") {}

Material::Material(std::string shader) : shader_(std::move(shader)) {
    // The standard shader's opaque defaults: what a solid pipe looks like.
    floats_["_Mode"] = 0.f;
    // This pair is what blends() takes as opaque. Without it getInt would give 0 for "_SrcBlend",
    // and a plain Standard material would land in the transparent queue.
    ints_["_SrcBlend"] = 1;
    ints_["_DstBlend"] = 0;
    ints_["_ZWrite"] = 1;
    floats_["_Cutoff"] = 0.5f;
}

void Material::setFloat(std::string_view name, float value) {
    floats_[std::string(name)] = value;
}

// A property that was never set reads as 0; hasFloat tells that apart from a stored 0.
float Material::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

bool Material::hasFloat(std::string_view name) const {
    return floats_.contains(name);
}

void Material::setInt(std::string_view name, int value) {
    ints_[std::string(name)] = value;
}

int Material::getInt(std::string_view name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Material::setColor(std::string_view name, const Color& value) {
    if (name == "_Color") {
        color = value;
        return;
    }
    colors_[std::string(name)] = value;
}

Color Material::getColor(std::string_view name, const Color& fallback) const {
    // The main colour always has a value, so the fallback is not used for it.
    if (name == "_Color")
        return color;
    auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

void Material::enableKeyword(std::string_view keyword) {
    keywords_.emplace(keyword);
}

void Material::disableKeyword(std::string_view keyword) {
    if (auto it = keywords_.find(keyword); it != keywords_.end())
        keywords_.erase(it);
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
    return keywords_.contains(keyword);
}

void Material::setTextureOffset(std::string_view property, const glm::vec2& offset) {
    // Only the main texture scrolls in this game (belts, tyre tracks).
    if (property == "_MainTex")
        mainTextureOffset = offset;
}

glm::vec2 Material::textureOffset(std::string_view property) const {
    return property == "_MainTex" ? mainTextureOffset : glm::vec2(0.f);
}

std::shared_ptr<Texture> Material::texture(std::string_view property) const {
    if (property == "_MainTex")
        return mainTexture;
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (property == "_MainTex") {
        mainTexture = std::move(texture);
        return;
    }
    textures_[std::string(property)] = std::move(texture);
}

int Material::effectiveRenderQueue() const {
    // Zero or more is a queue chosen for this material and beats the rules below; a negative value
    // leaves the choice to them.
    if (renderQueue >= 0)
        return renderQueue;
    // Only the Standard shader moves to the transparent queue by itself. A material with another
    // shader stays in the opaque queue, even when it blends, unless renderQueue is set.
    if (shader_ == "Standard" && blends())
        return kTransparentQueue;
    return kOpaqueQueue;
}

bool Material::blends() const {
    // Either keyword is enough, and so is any blend pair other than 1 and 0: setting "_DstBlend"
    // to 1 alone makes the material count as blended.
    return isKeywordEnabled("_ALPHABLEND_ON") || isKeywordEnabled("_ALPHAPREMULTIPLY_ON") ||
           !(getInt("_SrcBlend") == 1 && getInt("_DstBlend") == 0);
}

float Material::alphaCutoff() const {
    // With the test off, -1 lies below any alpha from 0 to 1, so no such alpha falls under the
    // cutoff. "_Cutoff" keeps its stored value meanwhile.
    return isKeywordEnabled("_ALPHATEST_ON") ? getFloat("_Cutoff") : -1.f;
}

std::shared_ptr<Material> Material::fromJson(const nlohmann::json& d,
                                             const TextureLoader& loadTexture, std::string& error) {
    if (!d.is_object()) {
        error = "a material is a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Material>(d.value("shader", std::string("Standard")));
    if (d.contains("color") && !parseColor(d["color"], m->color)) {
        error = "\"color\" is not a colour";
        return nullptr;
    }
    if (d.contains("texture")) {
        if (!d["texture"].is_string()) {
            error = "\"texture\" must be a texture path";
            return nullptr;
        }
        // The loader is given error as well, so a failed load returns with whatever reason it
        // wrote there.
        m->mainTexture = loadTexture(d["texture"].get<std::string>(), error);
        if (!m->mainTexture)
            return nullptr;
    }
    if (d.contains("tiling")) {
        const auto& t = d["tiling"];
        if (!t.is_array() || t.size() != 2 || !t[0].is_number() || !t[1].is_number()) {
            error = "\"tiling\" must be [u, v]";
            return nullptr;
        }
        m->mainTextureScale = {t[0].get<float>(), t[1].get<float>()};
    }
    // These replace the constructor's defaults, so a file need name only what differs from a solid
    // Standard material.
    for (const auto& [name, value] : member(d, "floats").items()) {
        if (!value.is_number()) {
            error = "float property \"" + name + "\" is not a number";
            return nullptr;
        }
        m->setFloat(name, value.get<float>());
    }
    for (const auto& [name, value] : member(d, "ints").items()) {
        const auto whole = asInt(value);
        if (!whole) {
            error = "int property \"" + name + "\" is not a whole number";
            return nullptr;
        }
        m->setInt(name, *whole);
    }
    // Read after the top-level "color", so a "_Color" entry here replaces it. In the same way
    // "_MainTex" under "textures" replaces "texture".
    for (const auto& [name, value] : member(d, "colors").items()) {
        Color c;
        if (!parseColor(value, c)) {
            error = "colour property \"" + name + "\" is not a colour";
            return nullptr;
        }
        m->setColor(name, c);
    }
    for (const auto& [name, value] : member(d, "textures").items()) {
        if (!value.is_string()) {
            error = "texture property \"" + name + "\" must be a texture path";
            return nullptr;
        }
        auto texture = loadTexture(value.get<std::string>(), error);
        if (!texture)
            return nullptr;
        m->setTexture(name, texture);
    }
    // Entries that are not strings are passed over without an error.
    for (const auto& k : member(d, "keywords")) {
        if (k.is_string())
            m->enableKeyword(k.get<std::string>());
    }
    // -1 tells effectiveRenderQueue to choose the queue itself, so it is in place before the
    // file's own number is read.
    m->renderQueue = -1;
    if (!readMember(d, "renderQueue", m->renderQueue, error))
        return nullptr;
    return m;
}

}  // namespace engine
