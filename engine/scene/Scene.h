#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

// A loaded scene: its root objects in file order. The objects that survive scene loads live in
// a scene of their own that is never unloaded.
class Scene {
  public:
    Scene(std::string name, int buildIndex, bool persistent = false)
        : name_(std::move(name)), buildIndex_(buildIndex), persistent_(persistent) {}
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool persistent() const { return persistent_; }
    bool loaded() const { return loaded_; }

    std::size_t rootCount() const { return roots_.size(); }
    SceneObject* root(std::size_t i) const { return roots_[i].get(); }
    SceneObject* findRoot(std::string_view name) const;

  private:
    friend class SceneObject;
    friend class SceneManager;

    std::string name_;
    int buildIndex_ = -1;
    bool persistent_ = false;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
