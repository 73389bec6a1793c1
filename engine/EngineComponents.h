#pragma once

namespace engine {

// Registers the platform's own component classes (audio sources, colliders, UI, ...) once a run.
void registerEngineComponents();

}  // namespace engine
