#include "engine/services/Application.h"

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"

namespace engine {
namespace {

struct ApplicationState {
    PlatformKind platform = PlatformKind::Other;
    bool headless = true;
    std::vector<std::string> opened;
};

ApplicationState& state() {
    static ApplicationState s;
    return s;
}

}  // namespace

const char* platformKindName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Android:
            return "android";
        case PlatformKind::IOS:
            return "ios";
        case PlatformKind::Other:
            break;
    }
    return "other";
}

void Application::quit() {
    if (Engine::exists())
        Engine::current().requestQuit();
}

bool Application::openUrl(const std::string& url) {
    if (url.rfind("https:", 0) != 0) {
        Log::warning(fmt::format("refused to open \"{}\": only https: addresses are opened", url));
        return false;
    }
    state().opened.push_back(url);
    if (state().headless)
        return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::warning(fmt::format("could not open \"{}\": {}", url, SDL_GetError()));
        return false;
    }
    return true;
}

const std::vector<std::string>& Application::openedUrls() {
    return state().opened;
}

PlatformKind Application::platform() {
    return state().platform;
}

void Application::setPlatform(PlatformKind kind) {
    state().platform = kind;
}

bool Application::isMobile() {
    return state().platform != PlatformKind::Other;
}

void Application::setHeadless(bool headless) {
    state().headless = headless;
}

void Application::resetForNewRun() {
    const bool headless = state().headless;
    state() = {};
    state().headless = headless;
}

}  // namespace engine
