/*
 * Chooses the material and mesh a renderer draws with. The renderer's own material copy wins over
 * the shared one, and a mesh set from code wins over the named primitive.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Primitives.h"

namespace engine {
namespace {

const Material& defaultMaterial() {
    static const Material material;
    return material;
}

}  // namespace

// The copy is taken once, so giving sharedMaterial another asset directly has no effect on the
// drawing afterwards; setSharedMaterial() does.
Material& MeshRenderer::material() {
    if (!ownMaterial_) {
        ownMaterial_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                      : std::make_shared<Material>();
    }
    return *ownMaterial_;
}

const Material& MeshRenderer::drawnMaterial() const {
    if (ownMaterial_)
        return *ownMaterial_;
    // With no material at all, drawing falls back to one default instance that every renderer
    // shares, so nothing is allocated here.
    return sharedMaterial ? *sharedMaterial : defaultMaterial();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial = std::move(material);
    // Dropping the copy lets the new material show, and ends the life of references material()
    // returned earlier.
    ownMaterial_.reset();
}

std::shared_ptr<const Mesh> MeshRenderer::drawnMesh() const {
    if (customMesh_)
        return customMesh_;
    // Null when the name is not a known primitive.
    return Primitives::shared(mesh);
}

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
    c.doc("Draws a primitive shape (or a mesh set from code) with a material.");
    c.field("mesh", &MeshRenderer::mesh,
            "box, roundedBox, cylinder, tube, cone, sphere, capsule, wedge or plane; lowCylinder, "
            "lowSphere, lowCapsule have fewer sides, for small parts; track, belt, lattice, "
            "hopper and boulder for machines and quarries");
    c.field("material", &MeshRenderer::sharedMaterial, "Material asset under materials/");
    c.field("tint", &MeshRenderer::tint,
            "Multiplies the material colour (one material, many paints)");
    c.field("castShadows", &MeshRenderer::castShadows, "Drawn into the sun's shadow map");
}

}  // namespace engine
