#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What kind of device the game runs on. Desktop builds are "other": mobile-only paths (adverts
// before a menu reward) are skipped there, the way they are in the editor.
enum class PlatformKind { Android, IOS, Other };

const char* platformKindName(PlatformKind kind);

// The application around the game: quitting, opening a web or store address, the platform kind.
// In headless runs nothing leaves the process: addresses are recorded for tests instead.
class Application {
  public:
    // Takes effect after the current frame.
    static void quit();

    // Opens an https: address in the browser or store app. Anything else is refused and logged,
    // so a bad setting can never launch a local program. True when the address was handed on.
    static bool openUrl(const std::string& url);
    // https://, a host name (and port), then a path, query or fragment of address characters.
    static bool isOpenableAddress(std::string_view url);
    static const std::vector<std::string>& openedUrls();

    static PlatformKind platform();
    static void setPlatform(PlatformKind kind);
    static bool isMobile();

    static void setHeadless(bool headless);
    // A new run of the app (tests start one per case).
    static void resetForNewRun();
};

}  // namespace engine
