/*
 * Holds the application-wide state of the process: the device kind, whether the run is headless,
 * and the addresses opened so far. The static methods of Application work on one shared
 * ApplicationState. openUrl first passes an address through isOpenableAddress, then records it,
 * and only outside headless mode hands it to SDL. Nothing here locks the state.
 */
#include "engine/services/Application.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Engine.h"

namespace engine {
namespace {

// Headless is the default, so no browser opens until setHeadless(false) has been called.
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

namespace {

bool isHostName(std::string_view host) {
    if (host.empty() || host.size() > 253)
        return false;
    std::size_t labelStart = 0;
    // The loop runs one step past the end so that the end closes the last label as a dot would.
    // For "a.bc", i = 1 closes "a" and i = 4 closes "bc"; in "a." the last label is empty and the
    // name is refused.
    for (std::size_t i = 0; i <= host.size(); ++i) {
        if (i < host.size() && host[i] != '.') {
            const char c = host[i];
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
                return false;
            continue;
        }
        const std::string_view label = host.substr(labelStart, i - labelStart);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        labelStart = i + 1;
    }
    return true;
}

bool isPortNumber(std::string_view port) {
    return !port.empty() && port.size() <= 5 &&
           std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(c); });
}

// Path, query and fragment: printable characters that an address may hold, "%" before two hex
// digits.
bool isAddressTail(std::string_view tail) {
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const auto c = static_cast<unsigned char>(tail[i]);
        if (c <= 0x20 || c >= 0x7f ||
            std::string_view("\"<>\\^`{|}").find(c) != std::string_view::npos)
            return false;
        // Both digits must lie inside the text: "%20" passes, while "%2" fails because i + 2
        // reaches the size.
        if (c == '%' &&
            (i + 2 >= tail.size() || !std::isxdigit(static_cast<unsigned char>(tail[i + 1])) ||
             !std::isxdigit(static_cast<unsigned char>(tail[i + 2]))))
            return false;
    }
    return true;
}

}  // namespace

bool Application::isOpenableAddress(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() > 2048 || !url.starts_with(scheme))
        return false;
    const std::string_view rest = url.substr(scheme.size());
    // find_first_of gives npos when there is no path, query or fragment; min turns that into the
    // full length, leaving an empty tail, which passes.
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    const bool portOk =
        colon == std::string_view::npos || isPortNumber(authority.substr(colon + 1));
    return isHostName(host) && portOk && isAddressTail(rest.substr(authorityEnd));
}

bool Application::openUrl(const std::string& url) {
    if (!isOpenableAddress(url)) {
        Log::warning(fmt::format(
            "refused to open \"{}\": only https: addresses with a host name are opened", url));
        return false;
    }
    // Recorded before the headless test, so scenario checks see the address although no browser
    // opens. It also stays in the list when SDL fails to open it.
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

// Clears the device kind and the opened addresses so that one run does not affect the next. The
// headless flag is carried over, because the fresh state would otherwise set it back to true.
void Application::resetForNewRun() {
    const bool headless = state().headless;
    state() = {};
    state().headless = headless;
}

}  // namespace engine
