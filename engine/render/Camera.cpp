/*
 * Picks the camera that draws and supplies its matrices and the world rays through its pixels.
 * Enabling and disabling maintain one list shared by all cameras, and drawing() and main() search
 * it anew on each call, so a change of depth or tag counts at once. directionThrough inverts the
 * same view and projection that the class hands out, so a ray agrees with the picture they give.
 */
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
    // Enabling again gives a fresh, higher number, so the camera then wins ties at equal depth.
    enabledOrder_ = ++nextEnableOrder;
    enabledCameras().emplace_back(this);
}

void Camera::onDisable() {
    // Empty references are swept out along with this camera, so entries of dead cameras do not
    // pile up.
    std::erase_if(enabledCameras(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

glm::mat4 Camera::view() const {
    const Transform& t = transform();
    // +Z is forward and +X right: a left-handed view, so the picture is not mirrored.
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projection(float aspect) const {
    // NO means depth runs from -1 at the near plane to 1 at the far plane; directionThrough relies
    // on those two values.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::directionThrough(glm::vec2 pixel, glm::vec2 screen) const {
    // At least one pixel each way, so a window of zero size causes no division by zero.
    screen = glm::max(screen, glm::vec2(1.f));
    // Maps pixels to -1..1 and flips y, since pixels count downwards: on an 800 by 600 screen,
    // pixel (200, 150) becomes (-0.5, 0.5).
    const glm::vec2 ndc(pixel.x / screen.x * 2.f - 1.f, 1.f - pixel.y / screen.y * 2.f);
    const glm::mat4 toWorld = glm::inverse(projection(screen.x / screen.y) * view());
    const glm::vec4 nearPoint = toWorld * glm::vec4(ndc, -1.f, 1.f);
    const glm::vec4 farPoint = toWorld * glm::vec4(ndc, 1.f, 1.f);
    // The inverse of a perspective matrix leaves w other than 1, so both points are divided by it
    // before they are subtracted.
    return glm::normalize(glm::vec3(farPoint) / farPoint.w - glm::vec3(nearPoint) / nearPoint.w);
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
    // The list is in order of enabling, so the first match is the camera enabled longest. Depth
    // plays no part, so this may differ from drawing().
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
