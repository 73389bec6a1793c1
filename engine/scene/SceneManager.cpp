/*
 * Switches between scenes and controls how scene objects are spawned and destroyed. Load requests
 * are only recorded: loadScene fills pendingLoad_, advanceAsyncLoads fills it once an async load
 * may activate, and processPendingLoad hands it to switchTo, which builds the new scene completely
 * before unloading the old ones. Destruction is deferred in the same way: destroy queues an entry,
 * and flushDestroyQueue runs the last callbacks in rounds, each ending in a sweep that frees the
 * finished objects. Objects in the persistent scene outlive every switch and go only when
 * destroyed or in unloadAll.
 */
#include "engine/scene/SceneManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"
#include "engine/io/Prefab.h"
#include "engine/io/SceneBuilder.h"
#include "engine/platform/Engine.h"
#include "engine/reflect/Registry.h"

namespace engine {

// The persistent scene counts as loaded from the start, because placeRoot wakes objects only in a
// loaded scene.
SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1, true)) {
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::setBuildList(std::vector<std::string> names) {
    buildList_ = std::move(names);
}

void SceneManager::addSearchFolder(std::filesystem::path folder) {
    searchFolders_.push_back(std::move(folder));
}

// Returns an empty string for a usable name and otherwise the text to report. The empty check must
// come first, since front() needs at least one character.
std::string SceneManager::sceneNameProblem(std::string_view name) {
    constexpr std::size_t kMaxSceneName = 100;
    if (name.empty())
        return "a scene name cannot be empty";
    if (name.size() > kMaxSceneName)
        return fmt::format("scene name \"{}...\" is longer than {} characters", name.substr(0, 40),
                           kMaxSceneName);
    // A name is looked up in the scene folders and nowhere else.
    const bool plain = name.find_first_of("/\\:") == std::string_view::npos &&
                       name.find('\0') == std::string_view::npos && name.front() != '.';
    return plain ? std::string()
                 : fmt::format(
                       "scene \"{}\" is not a plain scene name (no folders, no leading dot)", name);
}

// Works on a local list and hands it over only when every name passes, so a bad file leaves the
// caller's names as they were.
bool SceneManager::readBuildList(const Json& doc, const std::string& file,
                                 std::vector<std::string>& names, std::string& error) {
    std::vector<std::string> scenes;
    if (!doc.is_object() || !doc.contains("scenes") || !readMember(doc, "scenes", scenes, error) ||
        scenes.empty()) {
        error = file + ": needs a \"scenes\" list of scene names";
        return false;
    }
    for (const auto& name : scenes) {
        if (auto problem = sceneNameProblem(name); !problem.empty()) {
            error = fmt::format("{}: {}", file, problem);
            return false;
        }
    }
    names = std::move(scenes);
    return true;
}

// Folders are tried in the order they were added and the first match wins. The name is checked
// before it is joined to a folder, so a name such as "../x" never becomes a path.
std::optional<std::filesystem::path> SceneManager::sceneFile(std::string_view name) const {
    if (!sceneNameProblem(name).empty())
        return std::nullopt;
    for (const auto& folder : searchFolders_) {
        auto file = folder / (std::string(name) + ".json");
        // With an error code, a folder that cannot be read counts as not having the file instead
        // of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            return file;
    }
    return std::nullopt;
}

// Gives -1 for a scene outside the build list. Such a scene can still be loaded by name, since
// switchTo needs only its file.
int SceneManager::buildIndexOf(std::string_view name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

// There is one slot, so the last request made before processPendingLoad wins. A wrong name is
// reported at the switch, not here.
void SceneManager::loadScene(std::string_view name) {
    pendingLoad_ = std::string(name);
}

// An index out of range is logged and leaves any earlier request in place.
void SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::error(fmt::format("there is no scene with build index {}", buildIndex));
        return;
    }
    pendingLoad_ = buildList_[buildIndex];
}

// The handle is shared: the manager lets go of it once the load is done, while the caller can go
// on reading its progress and result.
std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    auto load = std::make_shared<AsyncLoad>();
    load->sceneName_ = std::string(name);
    asyncLoads_.push_back(load);
    return load;
}

void SceneManager::addSceneLoadedHook(std::function<void(Scene&)> hook) {
    loadedHooks_.push_back(std::move(hook));
}

bool SceneManager::loadPending() const {
    return pendingLoad_.has_value() || !asyncLoads_.empty();
}

void SceneManager::advanceAsyncLoads() {
    // The file is read and checked over a few frames; the switch waits for activation.
    for (auto& load : asyncLoads_) {
        if (load->done_)
            continue;
        if (load->stage_ == 0 && !sceneFile(load->sceneName_)) {
            Log::error(fmt::format("scene \"{}\" is not in the build", load->sceneName_));
            load->failed_ = load->done_ = true;
            continue;
        }
        // Each call moves one stage, giving 0.3, 0.6 and 0.9, so the fourth call is the earliest
        // that can activate. Without permission the load waits at 0.9.
        if (load->stage_ < 3) {
            ++load->stage_;
            load->progress_ = 0.3f * static_cast<float>(load->stage_);
            if (load->stage_ == 3)
                load->progress_ = 0.9f;
            continue;
        }
        if (!load->allowSceneActivation)
            continue;
        // Only hands the name over; the switch itself happens in processPendingLoad, which uses
        // activating_ to report a failure back to this load.
        pendingLoad_ = load->sceneName_;
        activating_ = load;
        load->progress_ = 1.f;
        load->done_ = true;
    }
    // Removed after the loop because erasing inside it would invalidate the iteration.
    std::erase_if(asyncLoads_, [](auto& l) { return l->done_; });
}

void SceneManager::processPendingLoad() {
    if (!pendingLoad_)
        return;
    // The slot is copied and cleared before the switch, so a loadScene called by a hook or a
    // waking object is kept for the next call instead of being wiped.
    const std::string name = *pendingLoad_;
    pendingLoad_.reset();
    // A later loadScene may have replaced the async load's request, which is why the names are
    // compared before the result is written to it.
    const bool loaded = switchTo(name);
    // The file is only built at the switch; a broken one fails the load that asked for it.
    if (activating_ && activating_->sceneName_ == name)
        activating_->failed_ = !loaded;
    activating_.reset();
}

// Switches during the call, without touching a pending request. The old scenes' objects are freed
// before it returns, so it must not be called from code running inside one of them.
bool SceneManager::loadSceneNow(std::string_view name) {
    return switchTo(std::string(name));
}

bool SceneManager::switchTo(const std::string& name) {
    auto file = sceneFile(name);
    if (!file) {
        const std::string problem = sceneNameProblem(name);
        Log::error(problem.empty()
                       ? fmt::format("scene \"{}\" not found in the scene folders", name)
                       : problem);
        return false;
    }
    std::string error;
    auto doc = readJsonFile(*file, error);
    if (!doc) {
        Log::error(error);
        return false;
    }
    auto& engine = Engine::current();
    // The whole scene is built and checked before anything is unloaded, so a missing or broken
    // file leaves the current scene running.
    SceneBuilder builder(engine.assets(), Registry::global(), this);
    auto roots = builder.buildScene(*doc, file->string());
    if (!builder.errors().empty()) {
        for (const auto& e : builder.errors())
            Log::error(e.text());
        Log::error(fmt::format("scene \"{}\" was not loaded", name));
        return false;
    }
    // Single mode: everything but the objects that survive loads goes.
    flushDestroyQueue(engine.time().time());
    // All scenes are emptied before the list is cleared, so a last callback that calls find()
    // still walks valid Scene objects.
    for (auto& s : scenes_)
        unload(*s);
    scenes_.clear();

    auto scene = std::make_unique<Scene>(name, buildIndexOf(name));
    Scene* raw = scene.get();
    for (auto& r : roots) {
        r->setSceneRecursive(raw);
        raw->roots_.push_back(std::move(r));
    }
    scenes_.push_back(std::move(scene));
    active_ = raw;
    // Hooks see the scene filled and active but not yet marked loaded. A root they spawn there
    // therefore does not wake in placeRoot; it joins the list and wakes with the others below.
    for (auto& hook : loadedHooks_)
        hook(*raw);
    raw->loaded_ = true;
    // Waking may move a root out of this scene (kept across loads) or spawn new ones, so walk a
    // copy of the list; waking twice does nothing.
    std::vector<Ref<SceneObject>> waking;
    for (auto& r : raw->roots_)
        waking.emplace_back(r.get());
    // The references are checked again at each step because waking one root may destroy or
    // deactivate another.
    for (auto& ref : waking) {
        SceneObject* root = ref.get();
        if (root && root->activeInHierarchy())
            root->activateHierarchy();
    }
    return true;
}

void SceneManager::unload(Scene& scene) {
    auto& lifecycle = Engine::current().lifecycle();
    // Ends an object's components before those of its children, through the whole tree.
    std::function<void(SceneObject&)> finish = [&](SceneObject& o) {
        for (auto& c : o.components_)
            lifecycle.destroy(*c);
        for (auto& child : o.children_)
            finish(*child);
    };
    // Nothing wakes in a scene that is going: what its last callbacks spawn goes with it unseen.
    // They may still spawn, so walk a copy of the roots.
    scene.loaded_ = false;
    std::vector<Ref<SceneObject>> roots;
    for (auto& root : scene.roots_)
        roots.emplace_back(root.get());
    // Two passes: all roots are deactivated while the scene is still whole, so their callbacks can
    // reach one another, and only then are components ended. The memory goes when roots_ is
    // cleared.
    for (auto& ref : roots) {
        SceneObject* root = ref.raw();
        if (root && root->activeInHierarchy())
            root->deactivateHierarchy();
    }
    for (auto& ref : roots) {
        if (SceneObject* root = ref.raw()) {
            root->markDestroyed();
            finish(*root);
        }
    }
    scene.roots_.clear();
    // Until another scene becomes active, placeRoot puts parentless objects in the persistent
    // scene.
    if (active_ == &scene)
        active_ = nullptr;
}

void SceneManager::unloadAll() {
    // At time 0 only immediate entries and those already due are run. Delayed ones stay queued,
    // and their objects go with their scenes below.
    flushDestroyQueue(0.0);
    for (auto& s : scenes_)
        unload(*s);
    scenes_.clear();
    unload(*persistent_);
    // unload cleared the flag; setting it again lets the persistent scene take and wake new
    // objects.
    persistent_->loaded_ = true;
}

// The persistent scene comes last, so find() prefers a match in an ordinary scene.
std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

SceneObject* SceneManager::find(std::string_view path) const {
    for (Scene* s : loadedScenes()) {
        if (SceneObject* found = findIn(*s, path))
            return found;
    }
    return nullptr;
}

SceneObject* SceneManager::findKept(std::string_view path) const {
    return findIn(*persistent_, path);
}

// For "a/b/c" it looks for a root named "a" and asks it for "b/c". Roots may share a name, so a
// root without that descendant does not end the search. Roots queued for destruction are passed
// over.
SceneObject* SceneManager::findIn(const Scene& scene, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        SceneObject* root = scene.root(i);
        if (root->destroyQueued() || root->name() != first)
            continue;
        if (slash == std::string_view::npos)
            return root;
        if (SceneObject* found = root->findDescendant(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

// Takes ownership and puts the object under its parent, or among the roots of the active scene if
// it has none. Links and scene are set before waking, so code that runs on waking can already use
// them.
void SceneManager::placeRoot(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    SceneObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        raw->setSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(object));
    } else {
        Scene* scene = active_ ? active_ : persistent_.get();
        raw->setSceneRecursive(scene);
        scene->roots_.push_back(std::move(object));
    }
    // In a scene that is still loading the object stays asleep and switchTo wakes it later; in one
    // being unloaded it never wakes.
    if (raw->scene_ && raw->scene_->loaded_ && raw->activeInHierarchy())
        raw->activateHierarchy();
}

SceneObject& SceneManager::createObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    // Taken before the move; moving the unique_ptr changes the owner, not the object's address.
    SceneObject& ref = *object;
    placeRoot(std::move(object), parent);
    return ref;
}

SceneObject* SceneManager::instantiate(const Prefab& prefab, const glm::vec3& position,
                                       const glm::quat& rotation, SceneObject* parent) {
    SceneBuilder builder(Engine::current().assets(), Registry::global(), this);
    return place(builder, builder.buildPrefab(prefab), position, rotation, parent);
}

SceneObject* SceneManager::instantiate(const SceneObject& original, const glm::vec3& position,
                                       const glm::quat& rotation, SceneObject* parent) {
    SceneBuilder builder(Engine::current().assets(), Registry::global(), this);
    auto copy = builder.copyObject(original);
    // A failed copy is passed on as null, and place() logs the builder's errors.
    if (copy)
        copy->setName(original.name() + "(Clone)");
    return place(builder, std::move(copy), position, rotation, parent);
}

// A spawned copy joins the active scene at its pose, then its parent keeping that pose, and wakes.
SceneObject* SceneManager::place(const SceneBuilder& builder, std::unique_ptr<SceneObject> object,
                                 const glm::vec3& position, const glm::quat& rotation,
                                 SceneObject* parent) {
    if (!object) {
        for (const auto& e : builder.errors())
            Log::error(e.text());
        return nullptr;
    }
    // The pose is set before the object enters the scene, so whatever wakes there sees the final
    // position and rotation.
    object->transform().setPosition(position);
    object->transform().setRotation(rotation);
    SceneObject* raw = object.get();
    placeRoot(std::move(object), nullptr);
    if (parent)
        raw->setParent(parent, true);
    return raw;
}

// Queues the object and frees nothing yet, so the caller may still be running inside it. Without a
// delay it is marked destroyed at once and find() skips it. With a delay of 2 at time 10 it stays
// fully alive until the first flush at about 12.
void SceneManager::destroy(SceneObject& object, float delay) {
    if (object.destroyQueued())
        return;
    PendingDestroy p;
    p.object = &object;
    if (delay > 0.f) {
        p.dueNow = false;
        p.due = Engine::current().time().time() + delay;
    } else {
        object.markDestroyed();
    }
    destroyQueue_.push_back(std::move(p));
}

void SceneManager::destroy(Component& component, float delay) {
    if (component.destroyQueued_)
        return;
    PendingDestroy p;
    p.component = &component;
    if (delay > 0.f) {
        p.dueNow = false;
        p.due = Engine::current().time().time() + delay;
    } else {
        // Marked here so that the component already counts as dead in the time before the flush.
        component.destroyQueued_ = true;
        component.markDead();
    }
    destroyQueue_.push_back(std::move(p));
}

void SceneManager::dontDestroyOnLoad(SceneObject& object) {
    // Only roots are owned by a scene, so asking to keep a child keeps its whole tree.
    SceneObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    Scene* from = root->scene_;
    if (!from || from == persistent_.get())
        return;
    auto& roots = from->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == root; });
    if (it == roots.end())
        return;
    // Ownership is taken out before the slot is erased; erasing first would free the object.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots.erase(it);
    owned->setSceneRecursive(persistent_.get());
    persistent_->roots_.push_back(std::move(owned));
}

// Runs the object's last callbacks and marks its tree finished, but frees nothing. Later entries
// of the same round can thus still read finished_ on it or its children. Deactivation comes first,
// while all components are still there.
void SceneManager::destroyNow(SceneObject& object) {
    auto& lifecycle = Engine::current().lifecycle();
    if (object.activeInHierarchy() && object.scene_ && object.scene_->loaded_) {
        object.deactivateHierarchy();
    }
    std::function<void(SceneObject&)> finish = [&](SceneObject& o) {
        if (o.finished_)
            return;  // a part destroyed on its own earlier in this round
        o.finished_ = true;
        for (auto& c : o.components_)
            lifecycle.destroy(*c);
        for (auto& child : o.children_)
            finish(*child);
    };
    finish(object);
    // Freed by one sweep of each list after the round: erasing objects one at a time made
    // destroying many at once quadratic.
    if (object.parent_) {
        sweepParents_.emplace_back(object.parent_);
    } else if (object.scene_) {
        sweepScenes_.push_back(object.scene_);
    }
}

// Frees everything finished in this round with one scan per list. If 100 children of one parent
// were destroyed, the parent was recorded 100 times; sorting puts the repeats side by side so that
// unique leaves one.
void SceneManager::sweepFinished() {
    auto finished = [](const std::unique_ptr<SceneObject>& o) { return o->finished_; };
    auto byAddress = [](const Ref<SceneObject>& a, const Ref<SceneObject>& b) {
        return a.raw() < b.raw();
    };
    std::sort(sweepParents_.begin(), sweepParents_.end(), byAddress);
    auto same = [](const Ref<SceneObject>& a, const Ref<SceneObject>& b) {
        return a.raw() == b.raw();
    };
    sweepParents_.erase(std::unique(sweepParents_.begin(), sweepParents_.end(), same),
                        sweepParents_.end());
    for (auto& ref : sweepParents_) {
        // A parent freed earlier in this sweep took its children with it.
        if (SceneObject* parent = ref.raw())
            std::erase_if(parent->children_, finished);
    }
    std::sort(sweepScenes_.begin(), sweepScenes_.end());
    sweepScenes_.erase(std::unique(sweepScenes_.begin(), sweepScenes_.end()), sweepScenes_.end());
    for (Scene* scene : sweepScenes_)
        std::erase_if(scene->roots_, finished);
    sweepParents_.clear();
    sweepScenes_.clear();
}

// Unlike an object, a component is freed right here, so the reference is dead when this returns.
void SceneManager::destroyNow(Component& component) {
    Engine::current().lifecycle().destroy(component);
    auto& list = component.object_->components_;
    std::erase_if(list, [&](auto& p) { return p.get() == &component; });
}

void SceneManager::flushDestroyQueue(double now) {
    // Destroying may queue more (onDestroy of one thing destroys another); loop until quiet.
    for (int round = 0; round < 8 && !destroyQueue_.empty(); ++round) {
        // There are at most eight rounds, so callbacks that keep destroying new things cannot hold
        // the frame forever; what is left waits for the next call.
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : destroyQueue_) {
            // The small tolerance absorbs rounding in the stored due time, so an entry due now is
            // not held back for another flush.
            if (!p.dueNow && p.due > now + 1e-7) {
                later.push_back(std::move(p));
            } else {
                due.push_back(std::move(p));
            }
        }
        // Set before any callback runs: a destroy() made by one lands in destroyQueue_ for the
        // next round and cannot disturb the list being walked.
        destroyQueue_ = std::move(later);
        for (auto& p : due) {
            // Something freed already (a child of an object destroyed first) has nothing left
            // to do; a delayed destroy of something destroyed meanwhile neither.
            // Something finished already in this round (a child of an object destroyed first)
            // waits for the sweep.
            if (SceneObject* object = p.object.raw()) {
                if (!p.dueNow && !object->alive())
                    continue;
                if (object->finished_)
                    continue;
                // Immediate entries were marked when queued; this is where a delayed one gets its
                // mark.
                object->markDestroyed();
                destroyNow(*object);
            } else if (Component* component = p.component.raw()) {
                if (!p.dueNow && !component->alive())
                    continue;
                // The object's own destruction already ended this component, so ending it again
                // would run its last callbacks twice.
                if (component->object_->finished_)
                    continue;
                component->destroyQueued_ = true;
                component->markDead();
                destroyNow(*component);
            }
        }
        // Runs only after every due entry, since those entries still look at objects finished
        // earlier in the round.
        sweepFinished();
    }
}

}  // namespace engine
