#pragma once

#include <string>
#include <vector>

namespace engine {

// The game's shaders, written once for desktop GL 3.3 core and GL ES 3.0 (phones): the body has
// no #version line, and withVersion() puts the right one in front.
struct ShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
};

// Which lit shader a surface is drawn with. Software GL runs every line of a shader for every
// pixel, whatever its branches say, so a surface reads only what it has: a texture or not, a
// cut-out or not, and for the terrain the ground layers its block blends.
struct SurfaceVariant {
    static constexpr int kLayers = 4;
    bool textured = true;
    bool cutout = false;
    unsigned terrainLayers = 0;  // a bit per ground layer; 0: not terrain

    int key() const;
    std::string name() const;
    static std::vector<SurfaceVariant> every();
};

class ShaderSources {
  public:
    // Every shader, surface variants included.
    static const std::vector<ShaderSource>& all();
    static ShaderSource surface(const SurfaceVariant& variant);
    // The sky with the sun's disc, the night's stars and the clouds each only when it has them.
    static ShaderSource sky(bool sun, bool stars, bool clouds);
    static const ShaderSource& get(const std::string& name);
    static std::string withVersion(const std::string& body, bool es);
};

}  // namespace engine
