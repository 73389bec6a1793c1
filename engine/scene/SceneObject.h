#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;
struct ClassInfo;

// A named thing in a scene: a transform, an ordered list of children and the components that
// give it behaviour. A parent owns its children; a scene owns its root objects.
class SceneObject : public Object {
  public:
    explicit SceneObject(std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // Own flag, and own flag of this object and every ancestor.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t index) const;
    // Direct child with exactly this name, first in child order.
    SceneObject* findChild(std::string_view name) const;
    // A "/"-separated path of child names below this object.
    SceneObject* findDescendant(std::string_view path) const;
    std::size_t siblingIndex() const;
    // Moves this object under a new parent (null: a root of its scene), keeping its world pose
    // unless told otherwise.
    void setParent(SceneObject* parent, bool keepWorldPose = true);

    Scene* scene() const { return scene_; }
    // Names from the scene root down to this object, "/"-separated.
    std::string path() const;

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    // Adds a component of a registered class; it wakes at once when this object is active.
    template <class T>
    T* addComponent();
    Component* addComponent(const ClassInfo& info);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyQueued() const { return destroyQueued_; }

  private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend class SceneBuilder;

    Component* attach(std::unique_ptr<Component> component, const ClassInfo* info, unsigned flags);
    void activateHierarchy();    // wake and enable what just became active
    void deactivateHierarchy();  // disable what just became inactive
    void setSceneRecursive(Scene* scene);
    std::unique_ptr<SceneObject> detachChild(SceneObject* child);
    void markDestroyed();

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    bool finished_ = false;  // its onDestroy callbacks ran; freed at the end of the flush round
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides a scene object that a scene may have left unset.
inline void setActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get())
        o->setActive(active);
}

}  // namespace engine

#include "engine/scene/SceneObject.inl"
