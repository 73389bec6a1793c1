#pragma once

namespace engine {

class Assets;

// Registers the platform's own component classes (audio sources, colliders, UI, ...) once a run,
// and, when an engine is running, the loaders of the platform's assets (materials, textures,
// animation clips, animator controllers, timelines) with its asset store.
void registerEngineComponents();

// The platform's asset loaders for one asset store (each engine has its own).
void registerEngineAssets(Assets& assets);

}  // namespace engine
