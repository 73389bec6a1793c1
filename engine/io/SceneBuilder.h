#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/reflect/FieldCodec.h"

namespace engine {

class Assets;
class Registry;
class Prefab;
class SceneObject;
class SceneManager;

struct LoadError {
    std::string file;
    std::string object;     // path of the object in the file
    std::string component;  // class name, when the error is in a component
    std::string field;
    std::string message;
    std::string text() const;
};

// Turns scene and prefab files into objects. The objects it returns are in no scene and have not
// woken; the caller places them. Any error (an unknown class or field, a value of the wrong type,
// a reference to nothing) fails the whole build, and every error is reported, not just the first.
//
// Object references are paths of object names: from the file's roots in a scene file, from the
// prefab's root in a prefab file ("" is the root itself), from the prefab instance's root when
// they start with "./", and when they start with "/" from the objects kept across loads (a scene
// file replaces everything else) or, for a prefab spawned during play, from the loaded scenes.
class SceneBuilder {
  public:
    SceneBuilder(Assets& assets, const Registry& registry, const SceneManager* scenes = nullptr);
    ~SceneBuilder();

    std::vector<std::unique_ptr<SceneObject>> buildScene(const nlohmann::json& doc,
                                                         const std::string& file);
    std::unique_ptr<SceneObject> buildPrefab(const Prefab& prefab);
    // A copy of a live object tree, with references inside it pointing into the copy.
    std::unique_ptr<SceneObject> copyObject(const SceneObject& original);

    const std::vector<LoadError>& errors() const { return errors_; }
    std::string errorText() const;

    // The description of a live object as it would be written in a file.
    static nlohmann::json describe(const SceneObject& object, const SceneObject* relativeTo);

  private:
    struct Scope;
    struct Location {
        std::string file;
        std::string object;
        std::string component;
        std::string field;
    };
    class Context;

    std::unique_ptr<SceneObject> buildNode(const nlohmann::json& node,
                                           const std::shared_ptr<Scope>& scope,
                                           const std::string& parentPath, int depth);
    std::unique_ptr<SceneObject> buildPrefabInstance(const nlohmann::json& node,
                                                     const std::shared_ptr<Scope>& scope,
                                                     const std::string& parentPath, int depth);
    std::unique_ptr<SceneObject> buildPrefabRoot(const Prefab& prefab, int depth);
    bool checkNesting(const Prefab& prefab, const std::string& asset, int depth,
                      const Location& at);
    void readPose(SceneObject& object, const nlohmann::json& node, const Location& at);
    void readComponents(SceneObject& object, const nlohmann::json& list,
                        const std::shared_ptr<Scope>& scope, const Location& at);
    void readFields(Component& component, const nlohmann::json& values,
                    const std::shared_ptr<Scope>& scope, const Location& at, bool isOverride);
    void applyOverrides(SceneObject& root, const nlohmann::json& overrides,
                        const std::shared_ptr<Scope>& scope, const Location& at);
    void overridePose(SceneObject& target, const nlohmann::json& o, const Location& at);
    void resolveReferences();
    void fail(const Location& at, std::string message);

    Assets& assets_;
    const Registry& registry_;
    const SceneManager* scenes_;
    std::vector<LoadError> errors_;
    struct Deferred;
    std::vector<Deferred> deferred_;
    std::vector<std::string> prefabStack_;
    bool keptOnly_ = false;
    int objectDepth_ = 0;  // "/" paths look among the kept objects only
};

}  // namespace engine
