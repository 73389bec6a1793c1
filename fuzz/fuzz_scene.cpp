// Scene and prefab files: parsed and built as the scene loader builds them, every field read and
// every reference bound (the objects are not woken).

#include "engine/io/JsonFile.h"
#include "engine/io/Prefab.h"
#include "engine/io/SceneBuilder.h"
#include "engine/platform/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& engine = fuzz::engine();
    std::string error;
    auto doc = engine::parseJsonText(fuzz::text(data, size), "fuzz.json", error);
    if (!doc)
        return 0;
    {
        engine::SceneBuilder builder(engine.assets(), engine::Registry::global(), &engine.scenes());
        auto roots = builder.buildScene(*doc, "fuzz.json");
    }
    engine::SceneBuilder builder(engine.assets(), engine::Registry::global(), &engine.scenes());
    engine::Prefab prefab(*doc, "fuzz.json");
    auto root = builder.buildPrefab(prefab);
    return 0;
}
