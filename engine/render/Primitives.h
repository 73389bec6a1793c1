#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

// The shapes that prefabs build machines, vehicles, animals, fences and buildings from. Each is
// centred on its object and one unit across (a 1 x 1 x 1 box, a cylinder of diameter 1 and
// height 1 along Y, a plane of 1 x 1 facing +Y): the object's scale gives it its size.
class Primitives {
  public:
    static Mesh box();
    static Mesh roundedBox(float radius = 0.15f, int segments = 3);
    static Mesh cylinder(int sides = 24);
    static Mesh cone(int sides = 24);
    static Mesh sphere(int rings = 12, int sides = 24);
    static Mesh capsule(int rings = 6, int sides = 20);
    static Mesh wedge();  // a ramp: full height at -Z, zero at +Z
    static Mesh plane(int cells = 1);

    // Shared meshes by name ("box", "roundedBox", ...); null for an unknown name.
    static std::shared_ptr<const Mesh> shared(std::string_view name);
    static bool known(std::string_view name);
    // What `mesh` casts into the shadow map: a coarser copy of a round shared shape (a box for
    // a rounded box), whose outline the shadow map's texels cannot tell from the original; any
    // other mesh casts itself.
    static const Mesh& shadowCaster(const Mesh& mesh);
};

}  // namespace engine
