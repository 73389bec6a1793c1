#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// The enabled cameras; a camera leaves the list when disabled or destroyed, so it holds no
// dangling entries beyond a frame (Refs read empty the moment a camera dies).
std::vector<Ref<Camera>>& enabledCameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

std::uint64_t nextEnableOrder = 0;

}  // namespace

void Camera::onEnable() {
    enabledOrder_ = ++nextEnableOrder;
    enabledCameras().emplace_back(this);
}

void Camera::onDisable() {
    std::erase_if(enabledCameras(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

glm::mat4 Camera::view() const {
    const Transform& t = transform();
    // +Z is forward and +X right: a left-handed view, so the picture is not mirrored.
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projection(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Camera* Camera::drawing() {
    Camera* best = nullptr;
    for (const auto& ref : enabledCameras()) {
        Camera* c = ref.get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        if (!best || c->depth > best->depth ||
            (c->depth == best->depth && c->enabledOrder_ > best->enabledOrder_)) {
            best = c;
        }
    }
    return best;
}

Camera* Camera::main() {
    for (const auto& ref : enabledCameras()) {
        Camera* c = ref.get();
        if (c && c->isActiveAndEnabled() && c->object().compareTag("MainCamera"))
            return c;
    }
    return nullptr;
}

void Camera::describe(ClassBuilder<Camera>& c) {
    c.doc("A view into the scene; the enabled camera with the highest depth draws.");
    c.field("depth", &Camera::depth, "Higher draws over lower; ties go to the one enabled last");
    c.field("fieldOfView", &Camera::fieldOfView, "Vertical angle in degrees");
    c.field("nearClip", &Camera::nearClip, "Nearest distance drawn");
    c.field("farClip", &Camera::farClip, "Farthest distance drawn");
    c.field("clearToSky", &Camera::clearToSky, "Draw the sky behind the world (else a colour)");
    c.field("backgroundColor", &Camera::backgroundColor, "Colour behind the world without sky");
}

}  // namespace engine
