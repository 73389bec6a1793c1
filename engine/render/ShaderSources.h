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

class ShaderSources {
  public:
    static const std::vector<ShaderSource>& all();
    static const ShaderSource& get(const std::string& name);
    static std::string withVersion(const std::string& body, bool es);
};

}  // namespace engine
