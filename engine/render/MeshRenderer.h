#pragma once

#include <memory>
#include <string>

#include "engine/component/Component.h"
#include "engine/core/Color.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh with a material at its object's transform. The mesh is a primitive by name
// ("box", "roundedBox", "cylinder", "tube", "cone", "sphere", "capsule", "wedge", "plane", and
// the few-sided "lowCylinder", "lowSphere", "lowCapsule") or one set from code (a terrain block).
// `material()` gives this renderer its own copy on first use, so changing one placeholder's mode
// leaves the other placeholders of the same material alone.
class MeshRenderer : public Component {
  public:
    std::string mesh = "box";
    std::shared_ptr<Material> sharedMaterial;
    Color tint{1.f, 1.f, 1.f, 1.f};
    bool castShadows = true;

    Material& material();
    const Material& drawnMaterial() const;
    bool hasOwnMaterial() const { return static_cast<bool>(ownMaterial_); }
    void setSharedMaterial(std::shared_ptr<Material> material);

    // The mesh drawn: one set from code wins over the primitive named in `mesh`.
    std::shared_ptr<const Mesh> drawnMesh() const;
    void setMesh(std::shared_ptr<const Mesh> mesh) { customMesh_ = std::move(mesh); }

    static void describe(ClassBuilder<MeshRenderer>& c);

  private:
    std::shared_ptr<Material> ownMaterial_;
    std::shared_ptr<const Mesh> customMesh_;
};

}  // namespace engine
