/*
 * Runs the tree of scene objects: who owns whom, lookup by name and path, and which components are
 * awake. The owning pointer sits in a parent's children_ or a scene's roots_, and setParent moves
 * it between them. In a loaded scene, setActive, setParent and attach pass changes of the
 * effective active state on to the engine's lifecycle. markDestroyed only flags a subtree: name
 * lookups skip it from then on, though it still sits in its lists.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/component/Component.h"
#include "engine/platform/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Scene.h"

namespace engine {

Scene::~Scene() = default;

SceneObject* Scene::findRoot(std::string_view name) const {
    for (const auto& r : roots_) {
        if (!r->destroyQueued() && r->name() == name)
            return r.get();
    }
    return nullptr;
}

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// Left to themselves the members would go in reverse order of declaration, components_ before
// children_, hence the explicit clears.
SceneObject::~SceneObject() {
    // Children first, then components, so that nothing outlives what it points into.
    children_.clear();
    components_.clear();
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_)
            return false;
    }
    return true;
}

// Outside a loaded scene, setActive, setParent and attach still change the state but wake or
// disable nothing.
static bool isLive(const SceneObject& o) {
    return o.scene() && o.scene()->loaded();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Callbacks follow the effective state, so it is sampled on both sides of the flag change.
    // Under an inactive parent, setActive(true) gives was = false and now = false: the flag is
    // stored, and nothing wakes until the parent does.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (!isLive(*this) || destroyQueued_)
        return;
    if (!was && now)
        activateHierarchy();
    if (was && !now)
        deactivateHierarchy();
}

void SceneObject::activateHierarchy() {
    auto& lifecycle = Engine::current().lifecycle();
    // Callbacks may add components or children, or switch this object off again.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy() || destroyQueued_)
            return;
        Component& c = *components_[i];
        if (!c.destroyQueued_)
            lifecycle.wake(c);
    }
    // The walk uses a copy of the child list, because a callback may add, move or remove children
    // and upset a loop over children_ itself. The check below drops a child that is gone, has
    // another parent or is switched off.
    std::vector<Ref<SceneObject>> children;
    children.reserve(children_.size());
    for (auto& child : children_)
        children.emplace_back(child.get());
    for (auto& ref : children) {
        SceneObject* child = ref.get();
        if (!child || child->parent_ != this || !child->activeSelf_)
            continue;
        if (!activeInHierarchy())
            return;
        child->activateHierarchy();
    }
}

void SceneObject::deactivateHierarchy() {
    auto& engine = Engine::current();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        engine.lifecycle().disable(c);
        // A routine belongs to its object being active: it ends here and is never resumed.
        engine.routines().stopAll(c);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        SceneObject* child = children_[i].get();
        // A child that is off by its own flag was already inactive, so its subtree is left alone.
        if (child->activeSelf_)
            child->deactivateHierarchy();
    }
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (!c->destroyQueued_ && c->name_ == name)
            return c.get();
    }
    return nullptr;
}

SceneObject* SceneObject::findDescendant(std::string_view path) const {
    const SceneObject* at = this;
    // "Dialogs/Pause" finds Dialogs first, then Pause among its children. An empty path yields
    // this object, and a trailing slash changes nothing.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        at = at->findChild(part);
        if (!at)
            return nullptr;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

std::size_t SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this)
            return i;
    }
    return 0;
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

// Hands ownership to the caller, so dropping the result destroys the child. Its parent_ and scene_
// stay as they were, and the caller must update them.
std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject* child) {
    auto& list = children_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == child; });
    if (it == list.end())
        return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void SceneObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->setSceneRecursive(scene);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent_)
        return;
    for (const SceneObject* p = newParent; p; p = p->parent_) {
        if (p == this)
            return;  // never under one's own descendant
    }
    // World values are computed through parent_, so they must be read before the links change.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();
    const bool wasActive = activeInHierarchy();

    std::unique_ptr<SceneObject> self;
    if (parent_) {
        self = parent_->detachChild(this);
    } else if (scene_) {
        auto& roots = scene_->roots_;
        auto it =
            std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == this; });
        if (it != roots.end()) {
            self = std::move(*it);
            roots.erase(it);
        }
    }
    if (!self)
        return;  // not owned by anything yet: the builder places it

    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
        if (newParent->scene_ != scene_)
            setSceneRecursive(newParent->scene_);
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    // Without keepWorldPose nothing further down touches the transform, so the cache built under
    // the old parent has to be flagged here.
    transform_.markDirty();
    if (keepWorldPose) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        // Scale is divided out per axis: world scale 6 under a parent scale of 2 becomes local 3.
        // The floor of 1e-6 avoids a division by zero.
        const glm::vec3 parentScale = newParent ? newParent->transform_.lossyScale() : glm::vec3(1);
        transform_.setLocalScale(worldScale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    if (!isLive(*this) || destroyQueued_)
        return;
    const bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive)
        activateHierarchy();
    if (wasActive && !nowActive)
        deactivateHierarchy();
}

Component* SceneObject::addComponent(const ClassInfo& info) {
    return attach(info.create(), &info, info.callbackFlags);
}

Component* SceneObject::attach(std::unique_ptr<Component> component, const ClassInfo* info,
                               unsigned flags) {
    Component* c = component.get();
    // Owner, class info and flags are filled in before the wake below, so that callbacks find them
    // set.
    c->object_ = this;
    c->classInfo_ = info ? info : Registry::global().find(std::type_index(typeid(*c)));
    c->callbackFlags_ = flags;
    components_.push_back(std::move(component));
    if (isLive(*this) && activeInHierarchy() && !destroyQueued_) {
        Engine::current().lifecycle().wake(*c);
    }
    return c;
}

// Marks the object, its components and all descendants in one go but frees nothing, so the lists
// keep their contents. Once flagged, setActive and setParent no longer trigger wake or disable
// here, and attach no longer wakes what it adds.
void SceneObject::markDestroyed() {
    destroyQueued_ = true;
    markDead();
    for (auto& c : components_) {
        c->destroyQueued_ = true;
        c->markDead();
    }
    for (auto& child : children_)
        child->markDestroyed();
}

}  // namespace engine
