#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/Engine.h"
#include "engine/services/AdSettings.h"
#include "engine/services/AdsSdk.h"

namespace engine {

class SceneObject;
class TextLabel;

// The ad network on a desktop and in tests. Each ad unit identifier of settings/ads.json fills or
// fails after its latency; a shown interstitial or app-open advert covers the screen until the
// player closes it; a rewarded advert counts down its length and pays out only when watched to the
// end, from a thread of its own as a phone's SDK does. Every request is kept, with its extras, so
// tests can see what the game asked for. Answers come at the start of a frame; adverts and their
// close buttons are scene objects kept across scene loads.
class SimulatedAdNetwork : public AdsSdk, public EngineSystem {
  public:
    struct Request {
        std::string slot;  // the settings slot that names the identifier; empty when none does
        std::string adUnitId;
        AdFormat format = AdFormat::Banner;
        std::map<std::string, std::string> extras;
        bool fills = false;
        std::uint64_t frame = 0;
    };

    SimulatedAdNetwork(Engine& engine, AdSettings settings);
    ~SimulatedAdNetwork() override;

    // AdsSdk
    void start(std::function<void()> onStarted) override;
    void setRequestConfiguration(const RequestConfiguration& configuration) override;
    std::shared_ptr<Advert> createBanner(AdSize size, AdPosition position) override;
    std::shared_ptr<Advert> createInterstitial() override;
    std::shared_ptr<Advert> createRewardedInterstitial() override;
    std::shared_ptr<Advert> createAppOpen(ScreenOrientation orientation) override;
    AdSize landscapeAnchoredAdaptiveSize(int width) const override;

    // EngineSystem
    void beginFrame() override;
    void endFrame() override;

    // What tests and scenarios control: the next `times` loads of a slot fill (or fail) whatever
    // the settings say; the full-screen advert on screen is watched to its end and closed, or
    // closed at once (a rewarded one then pays nothing). False when no advert is on screen.
    void setNextLoads(const std::string& slot, bool fills, int times = 1);
    bool watchToEnd();
    bool closeOnScreen();
    // The close button of an advert's overlay.
    void closeAdvert(std::uint64_t advertId);

    // What they look at.
    const std::vector<Request>& requests() const { return requests_; }
    bool onScreen(const std::string& slot) const;
    std::optional<AdFormat> fullScreenFormat() const;
    int startCount() const { return startCount_; }
    const RequestConfiguration& requestConfiguration() const { return configuration_; }
    const AdSettings& settings() const { return settings_; }

  private:
    class Simulated;
    friend class Simulated;
    struct RewardReport {
        std::thread thread;
        std::atomic<bool> done{false};
        bool seen = false;
    };
    struct PendingStart {
        double due = 0.0;
        std::function<void()> onStarted;
    };
    struct Overlay {
        Ref<SceneObject> root;
        Ref<TextLabel> countdown;
    };

    double now() const;
    std::shared_ptr<Simulated> make(AdFormat format);
    void startLoad(Simulated& ad, const std::string& adUnitId, const AdRequest& request);
    void show(Simulated& ad);
    void close(Simulated& ad);
    void reportReward(Simulated& ad);
    Simulated* fullScreenAdvert() const;
    std::vector<std::weak_ptr<Simulated>> snapshot() const;
    void deliverStarts();
    void deliverLoads();
    void deliverCloses();
    void awaitRewardReports();
    void joinSeenRewardReports();
    void finishWatchedAdverts();
    void syncOverlays();
    void createOverlay(Simulated& ad);
    static SceneObject& placeBanner(SceneObject& frame, const Simulated& ad);
    // Canvas reference units per density-independent pixel: a landscape phone is about 800 dp
    // wide, the canvas 1280 units.
    static constexpr float kBannerScale = 1.6f;
    static constexpr int kLandscapeBannerHeight = 32;  // dp, a phone held sideways

    Engine& engine_;
    AdSettings settings_;
    RequestConfiguration configuration_;
    std::vector<Simulated*> adverts_;
    std::vector<Request> requests_;
    std::map<std::string, std::deque<bool>> nextLoads_;
    std::vector<PendingStart> pendingStarts_;
    std::vector<std::weak_ptr<Simulated>> pendingCloses_;
    std::vector<std::unique_ptr<RewardReport>> rewardReports_;
    std::map<std::uint64_t, Overlay> overlays_;
    std::uint64_t nextId_ = 1;
    int startCount_ = 0;
};

}  // namespace engine
