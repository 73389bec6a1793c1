/*
 * Loads a scene in the background while a bar fills and a spinner turns. Both start and LoadScene
 * run the same routine, which holds the new scene back until its progress reaches 0.9.
 */
#include "game/frontend/Loading.h"

#include "engine/platform/Engine.h"

namespace game {

void Loading::describe(engine::ClassBuilder<Loading>& c) {
    c.doc("Loading panel: loads Gameplay with a progress bar and a spinner.");
    c.field("loadFillImage", &Loading::loadFillImage, "The progress bar (fill 0..1)");
    c.field("loadingCircle", &Loading::loadingCircle, "The spinner, turned every frame");
    c.method("LoadScene", &Loading::LoadScene, "Load any scene the same way").takesSceneName();
}

void Loading::start() {
    startRoutine(LoadSceneWithProgress("Gameplay"), "LoadSceneWithProgress");
}

void Loading::LoadScene(std::string sceneName) {
    startRoutine(LoadSceneWithProgress(std::move(sceneName)), "LoadSceneWithProgress");
}

// Five degrees a frame at 60 frames a second, in real time: a slow phone spins it as fast.
float Loading::spinStep() {
    // A frame of 1/30 second turns it by 5 * 60 / 30 = 10 degrees.
    return kSpinPerFrameAt60 * 60.f * engine::gameTime().unscaledDeltaTime();
}

// The name is taken by value because the routine needs its own copy across the waits; a reference
// could dangle once the caller's string is gone.
engine::Routine Loading::LoadSceneWithProgress(std::string sceneName) {
    co_await engine::WaitSeconds{1.f};
    ao = engine::scenes().loadSceneAsync(sceneName);
    ao->allowSceneActivation = false;
    while (!ao->isDone()) {
        if (engine::Image* fill = loadFillImage.get())
            fill->setFillAmount(ao->progress());
        if (engine::SceneObject* circle = loadingCircle.get())
            circle->transform().rotate({0.f, 0.f, spinStep()});
        if (ao->progress() >= 0.9f)
            ao->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}

}  // namespace game
