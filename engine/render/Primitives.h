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
    // A pipe along Y: a cylinder with a round bore `inner` of its diameter across, open at both
    // ends with flat rims.
    static Mesh tube(float inner = 0.8f, int sides = 20);
    static Mesh cone(int sides = 24);
    static Mesh sphere(int rings = 12, int sides = 24);
    static Mesh capsule(int rings = 6, int sides = 20);
    static Mesh wedge();  // a ramp: full height at -Z, zero at +Z
    static Mesh plane(int cells = 1);
    // A loop with round ends in the Y-Z plane, `lengthPerHeight` times as long (Z) as high (Y):
    // scaled (width, h, lengthPerHeight * h) its ends are half circles. The UVs run round the
    // loop (V), so a scrolling striped texture moves like treads or a belt.
    static Mesh loop(float lengthPerHeight, int endSegments = 8);
    static Mesh track() { return loop(4.f); }  // a crawler track
    static Mesh belt() { return loop(16.f); }  // a conveyor belt round its two drums
    // A square lattice mast along Y: four corner chords and zig-zag braces on each face.
    static Mesh lattice(int bays = 4);
    // An open funnel: a full square at the top, `bottom` across at the bottom, walls both sides.
    static Mesh hopper(float bottom = 0.4f);
    // A rough stone: a flat-faced, lopsided twenty-sided lump.
    static Mesh boulder();
    // Loose ground dumped in a heap: a lumpy dome 1 across and 1 high with a wandering foot, its
    // slopes broken into facets, so a mound reads as soil and not as a smooth slab.
    static Mesh heap(int rings = 4, int sides = 14);

    // Shared meshes by name ("box", "roundedBox", ...); null for an unknown name.
    static std::shared_ptr<const Mesh> shared(std::string_view name);
    static bool known(std::string_view name);
    // A coarser copy of a round shared shape (a box for a rounded box), the same size: what it
    // casts into the shadow map, whose texels cannot tell the outline from the original, and
    // what is drawn of it when it is a few pixels across. Any other mesh is its own copy.
    static const Mesh& coarseCopy(const Mesh& mesh);
    // What to draw of `mesh` when the radius of its bounding sphere covers `radiusPixels` on
    // the screen: a round shared shape under kMiddleBelowPixels has fewer sides (sixteen show
    // no corners that small), under kCoarseBelowPixels its coarse copy; anything else is itself.
    static constexpr float kMiddleBelowPixels = 40.f, kCoarseBelowPixels = 12.f;
    static const Mesh& copyForSize(const Mesh& mesh, float radiusPixels);
};

}  // namespace engine
