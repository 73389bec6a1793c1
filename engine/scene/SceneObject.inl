#pragma once

#include "engine/component/Component.h"

namespace engine {

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        if (c->destroyQueued_)
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroyQueued_)
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (T* t = getComponent<T>())
        return t;
    for (const auto& child : children_) {
        if (child->destroyQueued_)
            continue;
        if (T* t = child->getComponentInChildren<T>(includeInactive))
            return t;
    }
    return nullptr;
}

template <class T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return;
    for (T* t : getComponents<T>())
        out.push_back(t);
    for (const auto& child : children_) {
        if (child->destroyQueued_)
            continue;
        child->getComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (T* t = o->getComponent<T>())
            return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::addComponent() {
    return static_cast<T*>(attach(std::make_unique<T>(), nullptr, callbackFlagsOf<T>()));
}

}  // namespace engine
