#pragma once

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Prefab;
class Component;
class SceneBuilder;

// An asynchronous scene load. Progress climbs to 0.9 and stays there while activation is held;
// once activation is allowed the new scene replaces the old ones at the end of that frame.
class AsyncLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return sceneName_; }
    bool failed() const { return failed_; }

  private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0.f;
    int stage_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// The loaded scenes, the build list, scene switches, spawning and destroying.
class SceneManager {
  public:
    SceneManager();
    ~SceneManager();

    // Build list: index 0 is the first scene of the build. Scene files are found by name in the
    // search folders (assets/scenes first).
    void setBuildList(std::vector<std::string> names);
    const std::vector<std::string>& buildList() const { return buildList_; }
    void addSearchFolder(std::filesystem::path folder);
    std::optional<std::filesystem::path> sceneFile(std::string_view name) const;
    // Why a name cannot name a scene (empty when it can): scene names are plain file names in
    // the scene folders, so nothing outside them is ever loaded.
    static std::string sceneNameProblem(std::string_view name);
    // The build list of a settings file ({ "scenes": [names] }); false with one line naming the
    // file and the problem.
    static bool readBuildList(const nlohmann::json& doc, const std::string& file,
                              std::vector<std::string>& names, std::string& error);
    int buildIndexOf(std::string_view name) const;

    // Single-mode loads: the switch happens at the end of the current frame.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    // Loads at once (start-up, tests, tools). False with the errors logged when the file is bad.
    bool loadSceneNow(std::string_view name);

    Scene* activeScene() const { return active_; }
    std::string activeSceneName() const { return active_ ? active_->name() : std::string(); }
    Scene& persistentScene() { return *persistent_; }
    std::vector<Scene*> loadedScenes() const;  // the active scene(s), then the persistent one

    // Objects by path ("Canvas/Dialogs/Pause") across the loaded scenes, inactive ones included.
    SceneObject* find(std::string_view path) const;
    // The same among the objects kept across loads only.
    SceneObject* findKept(std::string_view path) const;

    template <class T>
    T* findFirst(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const;

    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Copies of a prefab or of a live object, placed at a pose; null when the prefab is broken.
    SceneObject* instantiate(const Prefab& prefab, const glm::vec3& position,
                             const glm::quat& rotation, SceneObject* parent = nullptr);
    SceneObject* instantiate(const SceneObject& original, const glm::vec3& position,
                             const glm::quat& rotation, SceneObject* parent = nullptr);

    // Gone for "is it alive" checks at once, freed at the end of the frame (or after a delay of
    // scaled time).
    void destroy(SceneObject& object, float delay = 0.f);
    void destroy(Component& component, float delay = 0.f);
    void dontDestroyOnLoad(SceneObject& object);

    // Called after every scene load, before the new scene's objects wake (level-scoped counters
    // reset here).
    void addSceneLoadedHook(std::function<void(Scene&)> hook);

    // Engine side.
    void advanceAsyncLoads();
    void flushDestroyQueue(double now);
    void processPendingLoad();
    void unloadAll();
    bool loadPending() const;

  private:
    bool switchTo(const std::string& name);
    void unload(Scene& scene);
    void destroyNow(SceneObject& object);
    void destroyNow(Component& component);
    void sweepFinished();
    void placeRoot(std::unique_ptr<SceneObject> object, SceneObject* parent);
    SceneObject* place(const SceneBuilder& builder, std::unique_ptr<SceneObject> object,
                       const glm::vec3& position, const glm::quat& rotation, SceneObject* parent);
    static SceneObject* findIn(const Scene& scene, std::string_view path);

    template <class T>
    static void collect(SceneObject& o, bool includeInactive, std::vector<T*>& out, bool firstOnly);

    std::vector<std::string> buildList_;
    std::vector<std::filesystem::path> searchFolders_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::optional<std::string> pendingLoad_;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
    std::shared_ptr<AsyncLoad> activating_;  // the async load whose switch is pending
    std::vector<std::function<void(Scene&)>> loadedHooks_;

    struct PendingDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        double due = 0.0;
        bool dueNow = true;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<Ref<SceneObject>> sweepParents_;  // lists with finished objects to free
    std::vector<Scene*> sweepScenes_;
};

template <class T>
void SceneManager::collect(SceneObject& o, bool includeInactive, std::vector<T*>& out,
                           bool firstOnly) {
    if (o.destroyQueued() || (!includeInactive && !o.activeSelf()))
        return;
    for (T* t : o.getComponents<T>()) {
        out.push_back(t);
        if (firstOnly)
            return;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        collect(*o.child(i), includeInactive, out, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
}

template <class T>
T* SceneManager::findFirst(bool includeInactive) const {
    std::vector<T*> out;
    for (Scene* s : loadedScenes()) {
        for (std::size_t i = 0; i < s->rootCount(); ++i) {
            collect(*s->root(i), includeInactive, out, true);
            if (!out.empty())
                return out.front();
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneManager::findAll(bool includeInactive) const {
    std::vector<T*> out;
    for (Scene* s : loadedScenes()) {
        for (std::size_t i = 0; i < s->rootCount(); ++i)
            collect(*s->root(i), includeInactive, out, false);
    }
    return out;
}

}  // namespace engine
