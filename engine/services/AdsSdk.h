#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The four kinds of advert a mobile ads SDK serves.
enum class AdFormat { Banner, Interstitial, RewardedInterstitial, AppOpen };

const char* adFormatName(AdFormat format);

// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner's size in density-independent pixels. A full-width banner has kFullWidth as width;
// a height of 0 lets the SDK pick the height for the screen.
struct AdSize {
    static constexpr int kFullWidth = -1;
    int width = kFullWidth;
    int height = 0;
    bool adaptive = false;

    bool operator==(const AdSize&) const = default;
    static AdSize smartBanner() { return {kFullWidth, 0, false}; }
    static AdSize mediumRectangle() { return {300, 250, false}; }
};

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

// What goes with one load: key-value extras such as "npa" (non-personalised adverts only).
struct AdRequest {
    std::map<std::string, std::string> extras;
};

struct AdError {
    std::string message;
};

// Applies to every later request: devices that get test adverts only.
struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

// One advert object of the SDK. The game creates one per request, loads it with an ad unit
// identifier and hears back through its listener. Every callback comes on the main thread between
// frame callbacks, except rewardEarned, which comes on a thread of the SDK: a listener must only
// hand it over (set a flag) and act on it from the main thread.
class Advert {
  public:
    struct Listener {
        std::function<void()> loaded;
        std::function<void(const AdError&)> failedToLoad;
        std::function<void()> closed;        // a full-screen advert left the screen
        std::function<void()> rewardEarned;  // SDK thread
    };

    virtual ~Advert() = default;
    virtual AdFormat format() const = 0;
    void setListener(Listener listener) { listener_ = std::move(listener); }

    virtual void load(const std::string& adUnitId, const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // A full-screen advert takes the screen once; a banner goes on screen by itself when it has
    // loaded, and show() puts a hidden one back.
    virtual void show() = 0;
    virtual void hide() = 0;
    // Gone for good: off the screen, no further callbacks.
    virtual void destroy() = 0;

  protected:
    Listener listener_;
};

// The ads SDK of the platform.
class AdsSdk {
  public:
    virtual ~AdsSdk() = default;
    // Starts the SDK; onStarted comes on the main thread in a later frame. Starting again is
    // allowed and calls back again.
    virtual void start(std::function<void()> onStarted) = 0;
    virtual void setRequestConfiguration(const RequestConfiguration& configuration) = 0;

    virtual std::shared_ptr<Advert> createBanner(AdSize size, AdPosition position) = 0;
    virtual std::shared_ptr<Advert> createInterstitial() = 0;
    virtual std::shared_ptr<Advert> createRewardedInterstitial() = 0;
    virtual std::shared_ptr<Advert> createAppOpen(ScreenOrientation orientation) = 0;

    // The anchored adaptive banner size for a landscape screen at this width.
    virtual AdSize landscapeAnchoredAdaptiveSize(int width) const = 0;
};

}  // namespace engine
