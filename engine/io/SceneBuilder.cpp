/*
 * Builds trees of scene objects from JSON, for scene files and prefabs, and writes live objects
 * back to the same form so they can be copied. buildNode makes one object with its pose,
 * components and children, and hands nodes with a "prefab" key to buildPrefabInstance, which
 * builds the prefab and lays the instance's changes over it. References between objects wait in
 * deferred_ until the tree is complete, then resolveReferences binds them. Problems collect in
 * errors_ while building goes on, and a build that ends with errors there returns nothing.
 * prefabStack_ and objectDepth_ track where the recursion stands.
 */
#include "engine/io/SceneBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Assets.h"
#include "engine/io/Prefab.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// Counts prefab files inside one another, not objects. A scene's own nodes are at depth 0 and a
// prefab placed in it at 1, so the seventeenth prefab in a chain is refused.
constexpr int kMaxPrefabDepth = 16;
// Objects below objects, prefabs included. Building, waking and drawing walk the tree by
// recursion; the deepest tree of the game is under ten.
constexpr int kMaxObjectDepth = 64;

// Counts how deep the builder is while it builds one object.
struct DepthGuard {
    // The destructor takes the level back on each way out of the function, so a refused object
    // does not leave the count raised for its siblings.
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    int& depth_;
};

// The keys of plain objects and prefab instances together; buildNode refuses "overrides" itself,
// since a plain object has nothing to override.
const std::set<std::string>& objectKeys() {
    static const std::set<std::string> keys = {"name",     "tag",       "active",     "position",
                                               "rotation", "scale",     "components", "children",
                                               "prefab",   "overrides", "comment"};
    return keys;
}

std::string joinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// An empty path or "." means the starting object itself. A null start gives null, so callers need
// one check for both failures.
SceneObject* descend(SceneObject* from, std::string_view path) {
    if (!from)
        return nullptr;
    if (path.empty() || path == ".")
        return from;
    return from->findDescendant(path);
}

}  // namespace

// Empty parts are left out. With all of them set it reads: a.json: object "Car", component Motor,
// field "speed": message.
std::string LoadError::text() const {
    std::string out = file;
    if (!object.empty())
        out += fmt::format(": object \"{}\"", object);
    if (!component.empty())
        out += fmt::format(", component {}", component);
    if (!field.empty())
        out += fmt::format(", field \"{}\"", field);
    return out + ": " + message;
}

// How a reference path is looked up: the roots of a scene file, or the root of a prefab.
struct SceneBuilder::Scope {
    // Points at the local vector of buildScene, so references have to be resolved before that
    // function returns.
    const std::vector<std::unique_ptr<SceneObject>>* sceneRoots = nullptr;
    SceneObject* prefabRoot = nullptr;
    SceneObject* instanceRoot = nullptr;  // for "./" paths in prefab instance overrides
    // An instance's scope reads other paths like the file around it. That file's prefab root is
    // known only once the file is built, so the instance keeps a link rather than a copy.
    std::shared_ptr<Scope> outer;

    // Follows the links outward to the scope of the file the text stands in. An instance added
    // under another instance takes two steps.
    const Scope& file() const { return outer ? outer->file() : *this; }
};

// A reference whose target may not exist yet, kept with what is needed to find it later and to
// report it at its place in the file. `bind` takes the target found and returns an empty string,
// or the problem.
struct SceneBuilder::Deferred {
    Location at;
    const Component* component = nullptr;  // whose field the reference belongs to
    bool cancelled = false;
    std::shared_ptr<Scope> scope;
    std::string path;
    std::function<std::string(SceneObject*)> bind;
};

// The builder's side of the field readers: it knows where in the file a value stands.
class SceneBuilder::Context : public ReadContext {
  public:
    // The component is given for the reading of a class's fields, so that a later override can
    // find and cancel their references. Pose values and "enabled" are read without one.
    Context(SceneBuilder& builder, std::shared_ptr<Scope> scope, Location at,
            const Component* component = nullptr)
        : builder_(builder), scope_(std::move(scope)), at_(std::move(at)), component_(component) {}

    void error(const std::string& message) override { builder_.fail(at_, message); }
    void deferReference(const std::string& path,
                        std::function<std::string(SceneObject*)> bind) override {
        // The entry shares ownership of the scope, which therefore outlives the build function
        // that made it.
        builder_.deferred_.push_back(
            Deferred{at_, component_, false, scope_, path, std::move(bind)});
    }
    std::shared_ptr<Asset> loadAsset(std::type_index type, const std::string& path,
                                     std::string& error) override {
        return builder_.assets_.load(type, path, error);
    }

  private:
    SceneBuilder& builder_;
    std::shared_ptr<Scope> scope_;
    Location at_;
    const Component* component_;
};

SceneBuilder::SceneBuilder(Assets& assets, const Registry& registry, const SceneManager* scenes)
    : assets_(assets), registry_(registry), scenes_(scenes) {}

// Defined here, where Deferred is a complete type, which destroying deferred_ requires.
SceneBuilder::~SceneBuilder() = default;

std::string SceneBuilder::errorText() const {
    std::string out;
    for (const auto& e : errors_)
        out += e.text() + "\n";
    return out;
}

// Records the problem without stopping, so one build can report several. Neither buildScene nor
// buildPrefab empties errors_, so errors from an earlier build on the same builder make the next
// one return nothing too.
void SceneBuilder::fail(const Location& at, std::string message) {
    errors_.push_back(LoadError{at.file, at.object, at.component, at.field, std::move(message)});
}

std::vector<std::unique_ptr<SceneObject>> SceneBuilder::buildScene(const Json& doc,
                                                                   const std::string& file) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    const Location top{file, {}, {}, {}};
    // contains has to come before the lookup: on a const document, [] with an absent key is
    // undefined.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        fail(top, "a scene file needs an \"objects\" array");
        return {};
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "objects" && it.key() != "comment" && it.key() != "name") {
            fail(top, fmt::format("unknown key \"{}\"", it.key()));
        }
    }
    auto scope = std::make_shared<Scope>();
    scope->sceneRoots = &roots;
    // A scene file replaces every scene but the kept objects, so "/" can only mean those.
    keptOnly_ = true;
    // The top of this stack tells buildNode which file to name in errors, and the whole stack
    // gives checkNesting its chain.
    prefabStack_.push_back(file);
    for (const auto& node : doc["objects"]) {
        if (auto object = buildNode(node, scope, "", 0))
            roots.push_back(std::move(object));
    }
    prefabStack_.pop_back();
    // Runs after the last root is in place, because an object may refer to one that stands later
    // in the file.
    resolveReferences();
    if (!errors_.empty())
        return {};
    return roots;
}

// The prefab starts at depth 0 with a scope of its own. When the root could not be built, the
// reason is already in errors_, so null is returned either way.
std::unique_ptr<SceneObject> SceneBuilder::buildPrefab(const Prefab& prefab) {
    auto root = buildPrefabRoot(prefab, 0);
    resolveReferences();
    if (!errors_.empty())
        return nullptr;
    return root;
}

// A prefab that contains itself, directly or through others, would never finish building. The
// message lists the files from the scene down, so the loop can be found.
bool SceneBuilder::checkNesting(const Prefab& prefab, const std::string& asset, int depth,
                                const Location& at) {
    const std::string file = prefab.file().string();
    // The stack holds the files being built at this moment, not those already finished, so the
    // same prefab may stand twice side by side. With a.json and b.json on the stack, a further
    // a.json gives "a.json -> b.json -> a.json".
    const bool loops =
        std::find(prefabStack_.begin(), prefabStack_.end(), file) != prefabStack_.end();
    if (!loops && depth <= kMaxPrefabDepth)
        return true;
    std::string chain;
    for (const auto& f : prefabStack_)
        chain += std::filesystem::path(f).filename().string() + " -> ";
    chain += std::filesystem::path(file).filename().string();
    fail(at, loops ? fmt::format("prefab \"{}\" contains itself ({})", asset, chain)
                   : fmt::format("prefabs nest deeper than {} ({})", kMaxPrefabDepth, chain));
    return false;
}

std::unique_ptr<SceneObject> SceneBuilder::buildPrefabRoot(const Prefab& prefab, int depth) {
    const std::string file = prefab.file().string();
    // A fresh scope, so plain paths inside the prefab start at its own root and not in the file
    // that uses it.
    auto scope = std::make_shared<Scope>();
    prefabStack_.push_back(file);
    auto root = buildNode(prefab.root(), scope, "", depth);
    prefabStack_.pop_back();
    // References read during the build share this scope and look at prefabRoot later, in
    // resolveReferences, so setting it now is early enough. Moving the unique_ptr to the caller
    // does not change the object's address.
    scope->prefabRoot = root.get();
    return root;
}

std::unique_ptr<SceneObject> SceneBuilder::buildNode(const Json& node,
                                                     const std::shared_ptr<Scope>& scope,
                                                     const std::string& parentPath, int depth) {
    const std::string& file = prefabStack_.back();
    const DepthGuard guard(objectDepth_);
    // Levels add up across prefabs. An instance takes two while its prefab is built: as a scene
    // root it is level 1, the prefab's root object 2 and that object's children 3.
    if (objectDepth_ > kMaxObjectDepth) {
        fail(Location{file, parentPath, {}, {}},
             fmt::format("objects nest deeper than {} levels", kMaxObjectDepth));
        return nullptr;
    }
    if (!node.is_object()) {
        fail(Location{file, parentPath, {}, {}}, "an object must be a JSON object");
        return nullptr;
    }
    // Comes before the name check because an instance may leave out its name and keep the
    // prefab's.
    if (node.contains("prefab"))
        return buildPrefabInstance(node, scope, parentPath, depth);
    if (!node.contains("name") || !node["name"].is_string()) {
        fail(Location{file, parentPath, {}, {}}, "an object needs a \"name\" string");
        return nullptr;
    }
    const std::string name = node["name"].get<std::string>();
    // Copies the file name. `file` refers into prefabStack_, whose storage can move when a nested
    // prefab is pushed, so code after the children are built must use `at`.
    const Location at{file, joinPath(parentPath, name), {}, {}};
    // The slash separates names in reference paths and in error texts, so a name holding one could
    // not be told from two levels.
    if (name.find('/') != std::string::npos)
        fail(at, "object names cannot contain '/'");
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!objectKeys().count(it.key()) || it.key() == "overrides") {
            fail(at, fmt::format("unknown key \"{}\"", it.key()));
        }
    }
    // From here on the object is returned even when errors were recorded. Keep it so: deferred_
    // may hold pointers to its components until the references are resolved.
    auto object = std::make_unique<SceneObject>(name);
    readPose(*object, node, at);
    if (node.contains("components"))
        readComponents(*object, node["components"], scope, at);
    if (node.contains("children")) {
        if (!node["children"].is_array()) {
            fail(at, "\"children\" must be an array");
        } else {
            for (const auto& childNode : node["children"]) {
                // The depth is passed on unchanged, since a child stands in the same file;
                // objectDepth_ counts the object level.
                auto child = buildNode(childNode, scope, at.object, depth);
                // The failed child has already reported its problem. Going on lets the siblings
                // report theirs.
                if (!child)
                    continue;
                child->parent_ = object.get();
                object->children_.push_back(std::move(child));
            }
        }
    }
    return object;
}

std::unique_ptr<SceneObject> SceneBuilder::buildPrefabInstance(const Json& node,
                                                               const std::shared_ptr<Scope>& scope,
                                                               const std::string& parentPath,
                                                               int depth) {
    // Valid until the stack grows in buildPrefabRoot; `at` takes its copy before that.
    const std::string& file = prefabStack_.back();
    // Until the prefab is built, the instance is known by the name this file gives it.
    Location at{file, parentPath, {}, {}};
    if (node.contains("name") && node["name"].is_string()) {
        at.object = joinPath(parentPath, node["name"].get<std::string>());
    }
    if (!node["prefab"].is_string()) {
        fail(at, "\"prefab\" must be an asset path");
        return nullptr;
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!objectKeys().count(it.key()))
            fail(at, fmt::format("unknown key \"{}\"", it.key()));
    }
    std::string error;
    auto prefab = assets_.load<Prefab>(node["prefab"].get<std::string>(), error);
    if (!prefab) {
        fail(at, error);
        return nullptr;
    }
    // Must come before the build, since this is what ends the recursion of a prefab that contains
    // itself.
    if (!checkNesting(*prefab, node["prefab"].get<std::string>(), depth + 1, at))
        return nullptr;
    auto root = buildPrefabRoot(*prefab, depth + 1);
    if (!root)
        return nullptr;
    if (node.contains("name")) {
        if (node["name"].is_string())
            root->setName(node["name"].get<std::string>());
        else
            fail(at, "\"name\" must be a string");
    }
    // The root now has its final name, either the one given here or the prefab's own, so later
    // errors use that path.
    at.object = joinPath(parentPath, root->name());
    // Overrides and added parts are written in this file, so their references read in its scope;
    // "./" starts at this instance.
    auto instanceScope = std::make_shared<Scope>();
    instanceScope->outer = scope;
    instanceScope->instanceRoot = root.get();
    // Keys the instance does not mention keep what the prefab set, because readPose touches
    // nothing for an absent key.
    readPose(*root, node, at);
    // Overrides run before the added components and children, so they reach what the prefab
    // brought and not what this node adds.
    if (node.contains("overrides"))
        applyOverrides(*root, node["overrides"], instanceScope, at);
    if (node.contains("components"))
        readComponents(*root, node["components"], instanceScope, at);
    if (node.contains("children")) {
        if (!node["children"].is_array()) {
            fail(at, "\"children\" must be an array");
        } else {
            for (const auto& childNode : node["children"]) {
                // Added children get the instance's scope, so "./" in them starts at this instance
                // while their other paths read like the surrounding file. The depth stays the same
                // because they are written in that file, not in the prefab.
                auto child = buildNode(childNode, instanceScope, at.object, depth);
                if (!child)
                    continue;
                child->parent_ = root.get();
                root->children_.push_back(std::move(child));
            }
        }
    }
    return root;
}

void SceneBuilder::readPose(SceneObject& object, const Json& node, const Location& at) {
    // No scope is needed, as no reference is read here.
    Context ctx(*this, nullptr, at);
    if (node.contains("tag")) {
        std::string tag;
        FieldCodec<std::string>::read(tag, node["tag"], ctx);
        object.setTag(tag);
    }
    if (node.contains("active")) {
        bool active = true;
        FieldCodec<bool>::read(active, node["active"], ctx);
        object.activeSelf_ = active;
    }
    glm::vec3 v{0.f};
    if (node.contains("position")) {
        FieldCodec<glm::vec3>::read(v, node["position"], ctx);
        object.transform().setLocalPosition(v);
    }
    if (node.contains("rotation")) {
        // Reset so that the position read above does not serve as the starting value of the
        // rotation. Scale starts from 1 for the same reason.
        v = glm::vec3(0.f);
        FieldCodec<glm::vec3>::read(v, node["rotation"], ctx);
        object.transform().setLocalEulerAngles(v);
    }
    if (node.contains("scale")) {
        v = glm::vec3(1.f);
        FieldCodec<glm::vec3>::read(v, node["scale"], ctx);
        object.transform().setLocalScale(v);
    }
}

void SceneBuilder::readComponents(SceneObject& object, const Json& list,
                                  const std::shared_ptr<Scope>& scope, const Location& at) {
    if (!list.is_array())
        return fail(at, "\"components\" must be an array");
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            fail(at, "a component needs a \"type\" string");
            continue;
        }
        const std::string type = entry["type"].get<std::string>();
        const ClassInfo* info = registry_.find(type);
        if (!info) {
            fail(at, fmt::format("unknown component class \"{}\"", type));
            continue;
        }
        std::unique_ptr<Component> made = info->create();
        // An instance has to be made before its base class can be tested. When refused, it is
        // freed at the end of this round and does not reach the object.
        if (dynamic_cast<StateMachineBehaviour*>(made.get())) {
            fail(at, fmt::format("\"{}\" goes on a state of an animator controller, not on an "
                                 "object",
                                 type));
            continue;
        }
        // The object takes ownership; the raw pointer is for filling in the fields.
        Component* component = object.attach(std::move(made), info, info->callbackFlags);
        // A copy for each entry, so the component name does not show up in errors about the next
        // one.
        Location here = at;
        here.component = type;
        readFields(*component, entry, scope, here, false);
    }
}

void SceneBuilder::readFields(Component& component, const Json& values,
                              const std::shared_ptr<Scope>& scope, const Location& at,
                              bool isOverride) {
    const ClassInfo& info = *component.classInfo();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string& key = it.key();
        // A component entry carries its class name beside its fields. The "set" of an override
        // does not, so there "type" is looked up as a field like other keys.
        if (!isOverride && key == "type")
            continue;
        Location here = at;
        here.field = key;
        // Belongs to the component base and not to the fields listed for the class, so it is
        // handled before the lookup.
        if (key == "enabled") {
            Context ctx(*this, scope, here);
            bool enabled = true;
            FieldCodec<bool>::read(enabled, it.value(), ctx);
            component.enabled_ = enabled;
            continue;
        }
        const FieldInfo* field = info.field(key);
        if (!field) {
            std::string known;
            for (const auto& f : info.fields)
                known += (known.empty() ? "" : ", ") + f.name;
            fail(here, fmt::format("unknown field (fields of {}: {})", info.name,
                                   known.empty() ? "none" : known));
            continue;
        }
        // An override reads the field again; references the first value asked for must not land
        // in the new value's storage.
        for (auto& d : deferred_) {
            // If the prefab sets a field to "A" and the instance sets it to "B", both entries are
            // in the list; the first is marked here and skipped later, leaving B.
            if (d.component == &component && d.at.field == key)
                d.cancelled = true;
        }
        Context ctx(*this, scope, here, &component);
        // The range is checked when the read itself added no error, so a value of the wrong kind
        // is not reported a second time as out of range.
        const std::size_t errorsBefore = errors_.size();
        field->read(component, it.value(), ctx);
        if (errors_.size() == errorsBefore) {
            if (auto problem = field->rangeProblem(component); !problem.empty())
                fail(here, problem);
        }
    }
}

// Changes parts of a built prefab in list order, so a later entry wins over an earlier one for the
// same field. With nested prefabs the inner file's overrides have run already, so the outer file
// has the last word.
void SceneBuilder::applyOverrides(SceneObject& root, const Json& overrides,
                                  const std::shared_ptr<Scope>& scope, const Location& at) {
    if (!overrides.is_array())
        return fail(at, "\"overrides\" must be an array");
    for (const auto& o : overrides) {
        const bool pathOk = o.is_object() && (!o.contains("object") || o["object"].is_string());
        const bool named = pathOk && o.contains("component") && o["component"].is_string();
        // An entry whose "component" is present but not a string is neither kind and is refused
        // below.
        const bool pose = pathOk && !o.contains("component");
        if (!named && !pose) {
            fail(at, "an override needs a \"component\" string and may name an \"object\" path");
            continue;
        }
        const std::string path = o.value("object", std::string());
        SceneObject* target = descend(&root, path);
        Location here = at;
        // For an instance "Street/Car" and the path "Body/Door", errors name
        // "Street/Car/Body/Door". An empty path targets the instance root and keeps its name.
        if (!path.empty())
            here.object = at.object + "/" + path;
        if (!target) {
            fail(here, "override names an object the prefab does not have");
            continue;
        }
        if (pose) {
            overridePose(*target, o, here);
            continue;
        }
        const std::string type = o.value("component", std::string());
        const ClassInfo* info = registry_.find(type);
        Component* component = nullptr;
        // The loop does not stop at a match, so with two components of one class the last one is
        // changed.
        for (const auto& c : target->components()) {
            if (c->classInfo() == info)
                component = c.get();
        }
        here.component = type;
        if (!component) {
            fail(here, "override names a component the object does not have");
            continue;
        }
        if (!o.contains("set") || !o["set"].is_object()) {
            fail(here, "an override needs a \"set\" object of field values");
            continue;
        }
        readFields(*component, o["set"], scope, here, true);
    }
}

// An override without a component switches a part of the prefab on or off, or moves, turns or
// sizes it: the gear a person wears, a thicker or slimmer body.
void SceneBuilder::overridePose(SceneObject& target, const Json& o, const Location& at) {
    // "set" is not among them, so field values without a component are reported as an unknown key.
    static const std::set<std::string> keys = {"object",   "tag",   "active", "position",
                                               "rotation", "scale", "comment"};
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!keys.count(it.key()))
            fail(at, fmt::format("unknown key \"{}\" in an override of an object", it.key()));
    }
    readPose(target, o, at);
}

void SceneBuilder::resolveReferences() {
    // Bindings may add more (a reference inside a prefab built late); walk by index.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // A copy, because a binding that adds to the list can move its storage while this entry is
        // in use.
        Deferred d = deferred_[i];
        if (d.cancelled)
            continue;
        SceneObject* target = nullptr;
        std::string_view path = d.path;
        if (!path.empty() && path.front() == '/') {
            // "/Player/Camera" is looked up as "Player/Camera". Without a scene manager the target
            // stays null and the reference is reported.
            const std::string_view rest = path.substr(1);
            if (scenes_)
                target = keptOnly_ ? scenes_->findKept(rest) : scenes_->find(rest);
            if (!target) {
                fail(d.at, fmt::format("reference to \"{}\", which is not among the {}", d.path,
                                       keptOnly_ ? "objects kept across loads" : "loaded scenes"));
                continue;
            }
        } else if (path.rfind("./", 0) == 0 && d.scope && d.scope->instanceRoot) {
            // "./Door" becomes "Door" below the instance root, and "./" alone means that root.
            // Outside an instance such a path falls to the rules below.
            target = descend(d.scope->instanceRoot, path.substr(2));
        } else if (d.scope && d.scope->file().prefabRoot) {
            // The path starts below the prefab's root, whose own name is not part of it; an empty
            // path means the root.
            target = descend(d.scope->file().prefabRoot, path);
        } else if (d.scope && d.scope->file().sceneRoots) {
            // In a scene the first name picks the root: "Car/Wheel" looks for "Wheel" under the
            // root "Car". Without a slash the whole path is a root's name. Roots may share a name,
            // so the search goes on until one of them holds the rest.
            const auto slash = path.find('/');
            const std::string_view first = path.substr(0, slash);
            for (const auto& r : *d.scope->file().sceneRoots) {
                if (r->name() != first)
                    continue;
                target = slash == std::string_view::npos
                             ? r.get()
                             : r->findDescendant(path.substr(slash + 1));
                if (target)
                    break;
            }
        }
        if (!target) {
            fail(d.at, fmt::format("reference to \"{}\", which is not in the file", d.path));
            continue;
        }
        std::string error = d.bind(target);
        if (!error.empty())
            fail(d.at, error);
    }
    // Also lets go of the scopes, whose pointers into the finished build must not be used again.
    deferred_.clear();
}

// Writes the keys that buildNode reads, with the whole tree spelled out, so objects that came from
// a prefab do not refer to its file. With a null relativeTo, references are written as paths with
// a leading slash.
Json SceneBuilder::describe(const SceneObject& object, const SceneObject* relativeTo) {
    // References inside `relativeTo` are written relative to it, the rest from the loaded scenes.
    class Writer : public WriteContext {
      public:
        explicit Writer(const SceneObject* root) : root_(root) {}
        std::string pathOf(const SceneObject& o) override {
            // Names are gathered on the way up and joined in reverse. With root "Car", a door
            // below "Body" gathers Door, Body and gives "Body/Door"; the root itself gives an
            // empty path, which descend reads as the root.
            std::vector<std::string> names;
            for (const SceneObject* at = &o; at; at = at->parent()) {
                if (at == root_) {
                    std::string out;
                    for (auto it = names.rbegin(); it != names.rend(); ++it) {
                        out += (out.empty() ? "" : "/") + *it;
                    }
                    return out;
                }
                names.push_back(at->name());
            }
            return fmt::format("/{}", o.path());  // GCC 12 misreads "/" + string as overlapping
        }

      private:
        const SceneObject* root_;
    } writer(relativeTo);

    Json node;
    node["name"] = object.name();
    node["tag"] = object.tag();
    node["active"] = object.activeSelf();
    const auto& t = object.transform();
    node["position"] = {t.localPosition().x, t.localPosition().y, t.localPosition().z};
    const glm::vec3 e = t.localEulerAngles();
    node["rotation"] = {e.x, e.y, e.z};
    node["scale"] = {t.localScale().x, t.localScale().y, t.localScale().z};
    // Made an array up front, because an empty list would otherwise be written as null, which the
    // reader refuses.
    Json components = Json::array();
    for (const auto& c : object.components()) {
        // Without class info there is no type name to rebuild from, and a component queued for
        // destruction should not return in a copy.
        if (!c->classInfo() || c->destroyQueued_)
            continue;
        Json jc;
        jc["type"] = c->classInfo()->name;
        jc["enabled"] = c->enabled();
        for (const auto& f : c->classInfo()->fields)
            jc[f.name] = f.write(*c, writer);
        components.push_back(std::move(jc));
    }
    node["components"] = std::move(components);
    Json children = Json::array();
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const SceneObject* child = object.child(i);
        // Passes the same relativeTo down, so paths at every level are measured from the top
        // object and not from the child.
        if (!child->destroyQueued())
            children.push_back(describe(*child, relativeTo));
    }
    node["children"] = std::move(children);
    return node;
}

std::unique_ptr<SceneObject> SceneBuilder::copyObject(const SceneObject& original) {
    // Wrapping the description in a Prefab reuses the normal build. References within the original
    // lead to the matching parts of the copy, while those to outside objects are looked up by path
    // through the scene manager. The text given as the file appears in error messages.
    Prefab copy(describe(original, &original), "(copy of " + original.path() + ")");
    return buildPrefab(copy);
}

}  // namespace engine
