/*
 * Plays the part of an ad SDK inside the engine: adverts load after a set delay, appear as
 * overlays built from scene objects, and report back through the game's listeners. Calls from the
 * game change an advert's state or join a queue; beginFrame then delivers starts, load results and
 * closes, and endFrame runs the reward countdown. syncOverlays compares the adverts' states with
 * what is drawn, so other code changes state and leaves the drawing to it. Rewards are reported
 * from a separate thread. Adverts and network hold plain pointers to each other, which their
 * destructors clear.
 */
#include "engine/services/SimulatedAdNetwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace engine {

// There is no default case, so a compiler can warn when a new format has no name here.
const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::RewardedInterstitial:
            return "rewarded interstitial";
        case AdFormat::AppOpen:
            return "app-open";
    }
    return "advert";
}

// One advert object handed to the game. It lives as long as the game holds it; the network only
// keeps a plain pointer, dropped in the destructor, so an advert the game let go of hears nothing.
class SimulatedAdNetwork::Simulated : public Advert,
                                      public std::enable_shared_from_this<Simulated> {
  public:
    // load leads to Loading, and the result to Loaded or, with no fill, back to Idle. A
    // full-screen advert goes on to OnScreen and Used; a banner stays Loaded while it is seen.
    // Destroyed is final, since load and show ignore it.
    enum class State { Idle, Loading, Loaded, OnScreen, Used, Destroyed };

    Simulated(SimulatedAdNetwork& network, AdFormat format, std::uint64_t id)
        : network_(&network), format_(format), id_(id) {
        network.adverts_.push_back(this);
    }
    ~Simulated() override {
        if (network_)
            std::erase(network_->adverts_, this);
    }

    AdFormat format() const override { return format_; }
    void load(const std::string& adUnitId, const AdRequest& request) override {
        if (network_ && state != State::Destroyed)
            network_->startLoad(*this, adUnitId, request);
    }
    bool isLoaded() const override { return state == State::Loaded; }
    void show() override {
        if (network_ && state != State::Destroyed)
            network_->show(*this);
    }
    // The flag also holds while a banner is loading, so one hidden early stays out of sight when
    // its load arrives.
    void hide() override { hidden = true; }
    // The overlay goes at the next syncOverlays, and no closed callback follows.
    void destroy() override { state = State::Destroyed; }

    bool onScreen() const {
        return format_ == AdFormat::Banner ? state == State::Loaded && !hidden
                                           : state == State::OnScreen;
    }
    void notifyLoaded() const {
        if (listener_.loaded)
            listener_.loaded();
    }
    void notifyFailed(const AdError& error) const {
        if (listener_.failedToLoad)
            listener_.failedToLoad(error);
    }
    void notifyClosed() const {
        if (listener_.closed)
            listener_.closed();
    }
    // Returned as a copy, so the reward thread can call it even if the game drops the advert
    // meanwhile.
    std::function<void()> rewardListener() const { return listener_.rewardEarned; }

    SimulatedAdNetwork* network_;
    const AdFormat format_;
    const std::uint64_t id_;
    State state = State::Idle;
    bool hidden = false;
    bool fills = false;
    double loadDue = 0.0;
    double watchedUntil = 0.0;
    bool rewardReported = false;
    std::string adUnitId;
    std::string slot;
    AdSize size;
    AdPosition position = AdPosition::Top;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

SimulatedAdNetwork::SimulatedAdNetwork(Engine& engine, AdSettings settings)
    : engine_(engine), settings_(std::move(settings)) {
    engine_.addSystem(this);
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // A std::thread destroyed while joinable ends the process, so reports still open are joined
    // first.
    for (auto& report : rewardReports_) {
        if (report->thread.joinable())
            report->thread.join();
    }
    // Adverts the game still holds must not call into a destroyed network; with the pointer null
    // their load and show do nothing.
    for (Simulated* ad : adverts_)
        ad->network_ = nullptr;
    engine_.removeSystem(this);
}

double SimulatedAdNetwork::now() const {
    return engine_.time().realtimeSinceStartup();
}

// ---- the SDK side ----

void SimulatedAdNetwork::start(std::function<void()> onStarted) {
    ++startCount_;
    // The callback runs from a later beginFrame even with a delay of 0, not inside this call.
    pendingStarts_.push_back({now() + settings_.startSeconds, std::move(onStarted)});
}

void SimulatedAdNetwork::setRequestConfiguration(const RequestConfiguration& configuration) {
    configuration_ = configuration;
}

std::shared_ptr<SimulatedAdNetwork::Simulated> SimulatedAdNetwork::make(AdFormat format) {
    // Ids are not reused, so an id kept by an overlay cannot come to mean another advert.
    return std::make_shared<Simulated>(*this, format, nextId_++);
}

std::shared_ptr<Advert> SimulatedAdNetwork::createBanner(AdSize size, AdPosition position) {
    auto ad = make(AdFormat::Banner);
    ad->size = size;
    ad->position = position;
    return ad;
}

std::shared_ptr<Advert> SimulatedAdNetwork::createInterstitial() {
    return make(AdFormat::Interstitial);
}

std::shared_ptr<Advert> SimulatedAdNetwork::createRewardedInterstitial() {
    return make(AdFormat::RewardedInterstitial);
}

std::shared_ptr<Advert> SimulatedAdNetwork::createAppOpen(ScreenOrientation orientation) {
    auto ad = make(AdFormat::AppOpen);
    ad->orientation = orientation;
    return ad;
}

AdSize SimulatedAdNetwork::landscapeAnchoredAdaptiveSize(int width) const {
    // Phones in landscape get a low strip so the play area stays clear.
    return AdSize{width, 32, true};
}

void SimulatedAdNetwork::startLoad(Simulated& ad, const std::string& adUnitId,
                                   const AdRequest& request) {
    std::string slot;
    const AdSettings::Unit* unit = settings_.unit(adUnitId, &slot);
    // An identifier the settings do not know is one the network has never heard of.
    bool fills = unit && unit->fills;
    // A result queued by setNextLoads overrides the settings for one load. If the queue was empty,
    // setNextLoads(slot, false, 2) makes the next two loads of that slot fail, and the third
    // follows the settings again.
    if (auto it = nextLoads_.find(slot); it != nextLoads_.end() && !it->second.empty()) {
        fills = it->second.front();
        it->second.pop_front();
    }
    ad.adUnitId = adUnitId;
    ad.slot = slot;
    ad.fills = fills;
    ad.state = Simulated::State::Loading;
    ad.loadDue = now() + (unit ? unit->latencySeconds : 0.0);
    requests_.push_back(
        {slot, adUnitId, ad.format(), request.extras, fills, engine_.time().frameCount()});
}

void SimulatedAdNetwork::show(Simulated& ad) {
    if (ad.format() == AdFormat::Banner) {
        // A banner has no OnScreen state: clearing the flag is enough, and the overlay appears at
        // the next sync once it is loaded.
        ad.hidden = false;
        return;
    }
    if (ad.state != Simulated::State::Loaded) {
        Log::warning(fmt::format("Simulated ad network: a {} was shown before it had loaded",
                                 adFormatName(ad.format())));
        return;
    }
    if (fullScreenAdvert()) {
        Log::warning("Simulated ad network: another full-screen advert is on screen");
        return;
    }
    ad.state = Simulated::State::OnScreen;
    ad.watchedUntil = now() + settings_.rewardedSeconds;
    syncOverlays();
}

void SimulatedAdNetwork::close(Simulated& ad) {
    ad.state = Simulated::State::Used;
    // Queued, not called: the game hears of the close in the next beginFrame, after any reward
    // report has finished. The weak pointer lets the advert be dropped before that.
    pendingCloses_.push_back(ad.weak_from_this());
    syncOverlays();
}

// The payout comes from a thread of the SDK, as on a phone. The next frame waits until that
// thread has reported, so runs stay repeatable, but it does not join it before the frame's
// callbacks: the game's own hand-off from that thread is what keeps the reward safe.
void SimulatedAdNetwork::reportReward(Simulated& ad) {
    // Set before the thread starts, so watchToEnd and finishWatchedAdverts cannot both pay for the
    // same showing.
    ad.rewardReported = true;
    auto report = std::make_unique<RewardReport>();
    // The report lives on the heap, so this address stays good when its unique_ptr moves into the
    // vector.
    std::atomic<bool>* done = &report->done;
    report->thread = std::thread([pay = ad.rewardListener(), done] {
        if (pay)
            pay();
        // Relaxed order carries no promise about the memory pay() wrote. The game's own hand-off,
        // or the later join, is what makes that visible to the main thread.
        done->store(true, std::memory_order_relaxed);
    });
    rewardReports_.push_back(std::move(report));
}

SimulatedAdNetwork::Simulated* SimulatedAdNetwork::fullScreenAdvert() const {
    for (Simulated* ad : adverts_) {
        if (ad->format() != AdFormat::Banner && ad->onScreen())
            return ad;
    }
    return nullptr;
}

// ---- controls ----

void SimulatedAdNetwork::setNextLoads(const std::string& slot, bool fills, int times) {
    for (int i = 0; i < times; ++i)
        nextLoads_[slot].push_back(fills);
}

bool SimulatedAdNetwork::watchToEnd() {
    Simulated* ad = fullScreenAdvert();
    if (!ad)
        return false;
    if (ad->format() == AdFormat::RewardedInterstitial && !ad->rewardReported)
        reportReward(*ad);
    close(*ad);
    return true;
}

bool SimulatedAdNetwork::closeOnScreen() {
    Simulated* ad = fullScreenAdvert();
    if (!ad)
        return false;
    // No reward is reported here, so closing before the countdown ends earns nothing.
    close(*ad);
    return true;
}

// An id that is off screen, gone or a banner's is ignored, so a repeated press on a closed advert
// does nothing.
void SimulatedAdNetwork::closeAdvert(std::uint64_t advertId) {
    for (Simulated* ad : adverts_) {
        if (ad->id_ == advertId && ad->format() != AdFormat::Banner && ad->onScreen()) {
            close(*ad);
            return;
        }
    }
}

bool SimulatedAdNetwork::onScreen(const std::string& slot) const {
    return std::any_of(adverts_.begin(), adverts_.end(),
                       [&](const Simulated* ad) { return ad->slot == slot && ad->onScreen(); });
}

std::optional<AdFormat> SimulatedAdNetwork::fullScreenFormat() const {
    if (Simulated* ad = fullScreenAdvert())
        return ad->format();
    return std::nullopt;
}

// ---- the frame ----

void SimulatedAdNetwork::beginFrame() {
    // The order matters: reward threads have reported before deliverCloses runs, so a closed
    // handler can count on the reward callback having run. The last sync draws what the callbacks
    // changed.
    awaitRewardReports();
    deliverStarts();
    deliverLoads();
    deliverCloses();
    syncOverlays();
}

void SimulatedAdNetwork::endFrame() {
    finishWatchedAdverts();
    // Joins the reports that a beginFrame has waited for. One started just above stays open until
    // the end of the next frame, so that frame's callbacks run before the join.
    joinSeenRewardReports();
    syncOverlays();
}

std::vector<std::weak_ptr<SimulatedAdNetwork::Simulated>> SimulatedAdNetwork::snapshot() const {
    std::vector<std::weak_ptr<Simulated>> all;
    // Weak pointers, so an advert dropped by an earlier callback fails to lock instead of
    // dangling.
    for (Simulated* ad : adverts_)
        all.push_back(ad->weak_from_this());
    return all;
}

void SimulatedAdNetwork::awaitRewardReports() {
    for (auto& report : rewardReports_) {
        // Spins until the game's reward callback returns; one that waited for the main thread
        // would hang here.
        while (!report->done.load(std::memory_order_relaxed))
            std::this_thread::yield();
        report->seen = true;
    }
}

void SimulatedAdNetwork::joinSeenRewardReports() {
    std::erase_if(rewardReports_, [](const std::unique_ptr<RewardReport>& report) {
        if (!report->seen)
            return false;
        report->thread.join();
        return true;
    });
}

void SimulatedAdNetwork::deliverStarts() {
    // Moved out before the calls, so a callback that calls start again does not change the list
    // being walked.
    std::vector<PendingStart> due;
    std::erase_if(pendingStarts_, [&](PendingStart& s) {
        if (s.due > now())
            return false;
        due.push_back(std::move(s));
        return true;
    });
    for (auto& s : due) {
        if (s.onStarted)
            s.onStarted();
    }
}

// Callbacks may create, drop or destroy adverts, so they run over a snapshot.
void SimulatedAdNetwork::deliverLoads() {
    for (const auto& weak : snapshot()) {
        // The lock keeps the advert alive through its own callback. The state is tested at its
        // turn because an earlier callback may have changed it.
        auto ad = weak.lock();
        if (!ad || ad->state != Simulated::State::Loading || ad->loadDue > now())
            continue;
        if (ad->fills) {
            // The state changes before the callback: the game may call show from loaded, or load
            // again from failed, and that must not be overwritten.
            ad->state = Simulated::State::Loaded;
            ad->notifyLoaded();
        } else {
            ad->state = Simulated::State::Idle;
            ad->notifyFailed({fmt::format("no fill for \"{}\"", ad->adUnitId)});
        }
    }
}

void SimulatedAdNetwork::deliverCloses() {
    // Taken as a whole first, so closes queued by these callbacks wait for the next frame.
    auto closes = std::move(pendingCloses_);
    pendingCloses_.clear();
    for (const auto& weak : closes) {
        if (auto ad = weak.lock(); ad && ad->state != Simulated::State::Destroyed)
            ad->notifyClosed();
    }
}

void SimulatedAdNetwork::finishWatchedAdverts() {
    for (Simulated* ad : adverts_) {
        if (ad->format() != AdFormat::RewardedInterstitial || !ad->onScreen())
            continue;
        const double left = ad->watchedUntil - now();
        // Reaching 0 pays the reward but leaves the advert up until something closes it.
        if (left <= 0.0 && !ad->rewardReported)
            reportReward(*ad);
        auto it = overlays_.find(ad->id_);
        if (it == overlays_.end() || !it->second.countdown)
            continue;
        // Rounded up: 4.2 seconds left shows as 5, and 0 is not shown while time remains.
        it->second.countdown->text = left > 0.0 ? fmt::format("Reward in {} sec", std::ceil(left))
                                                : std::string("Reward earned");
    }
}

// ---- what the player sees ----

void SimulatedAdNetwork::syncOverlays() {
    // Adverts are looked up by id, since one the game dropped has left the list and its overlay
    // must still come down.
    std::erase_if(overlays_, [&](auto& entry) {
        auto it = std::find_if(adverts_.begin(), adverts_.end(),
                               [&](const Simulated* ad) { return ad->id_ == entry.first; });
        if (it != adverts_.end() && (*it)->onScreen())
            return false;
        if (SceneObject* root = entry.second.root.get())
            engine_.scenes().destroy(*root);
        return true;
    });
    // Without a scene nothing is built; a later sync makes up for it, as the adverts keep their
    // state.
    if (!engine_.scenes().activeScene())
        return;
    for (Simulated* ad : adverts_) {
        if (ad->onScreen() && !overlays_.count(ad->id_))
            createOverlay(*ad);
    }
}

namespace {

void fill(RectTransform& r) {
    r.anchorMin = {0.f, 0.f};
    r.anchorMax = {1.f, 1.f};
    r.sizeDelta = {0.f, 0.f};
}

}  // namespace

// A banner takes its own strip of the screen, as on a phone: its size in the canvas' reference
// units (a full-width banner spans the screen; a height of 0 is what a landscape phone gets) at
// its edge.
SceneObject& SimulatedAdNetwork::placeBanner(SceneObject& frame, const Simulated& ad) {
    auto* r = frame.addComponent<RectTransform>();
    const bool fullWidth = ad.size.width == AdSize::kFullWidth;
    // sizeDelta adds to the span between the anchors, so a full-width banner needs 0 here.
    const float width = fullWidth ? 0.f : static_cast<float>(ad.size.width) * kBannerScale;
    const float height =
        static_cast<float>(ad.size.height > 0 ? ad.size.height : kLandscapeBannerHeight) *
        kBannerScale;
    glm::vec2 at{0.5f, 0.f};
    switch (ad.position) {
        case AdPosition::Top:
            at = {0.5f, 0.f};
            break;
        case AdPosition::Bottom:
            at = {0.5f, 1.f};
            break;
        case AdPosition::TopLeft:
            at = {0.f, 0.f};
            break;
        case AdPosition::TopRight:
            at = {1.f, 0.f};
            break;
        case AdPosition::BottomLeft:
            at = {0.f, 1.f};
            break;
        case AdPosition::BottomRight:
            at = {1.f, 1.f};
            break;
        case AdPosition::Center:
            at = {0.5f, 0.5f};
            break;
    }
    r->anchorMin = {fullWidth ? 0.f : at.x, at.y};
    r->anchorMax = {fullWidth ? 1.f : at.x, at.y};
    // Pivot and anchor share a point, so the strip lies inside the screen at its edge: BottomRight
    // puts the banner's own corner {1, 1} on the screen's.
    r->pivot = at;
    r->sizeDelta = {width, height};
    return frame;
}

void SimulatedAdNetwork::createOverlay(Simulated& ad) {
    const bool banner = ad.format() == AdFormat::Banner;
    auto& scenes = engine_.scenes();
    SceneObject& root = scenes.createObject(banner ? "Ad Banner " + ad.slot : "Ad Overlay");
    scenes.dontDestroyOnLoad(root);
    // Full-screen adverts sort above banners, and both above the toast card's 90.
    root.addComponent<Canvas>()->sortOrder = banner ? 900 : 1000;
    SceneObject& frame = banner ? placeBanner(scenes.createObject("Frame", &root), ad) : root;
    frame.addComponent<Image>()->color =
        banner ? Color{0.2f, 0.2f, 0.2f, 0.92f} : Color{0.f, 0.f, 0.f, 1.f};
    SceneObject& title = scenes.createObject("Title", &frame);
    fill(*title.addComponent<RectTransform>());
    auto* label = title.addComponent<TextLabel>();
    label->text = fmt::format("Test ad: {} \"{}\"", adFormatName(ad.format()), ad.adUnitId);
    if (banner)
        label->fontSize = 20;
    Overlay overlay{&root, nullptr};
    if (ad.format() == AdFormat::RewardedInterstitial) {
        // A line of its own under the title, which sits in the middle of the screen.
        SceneObject& countdown = scenes.createObject("Countdown", &root);
        auto* line = countdown.addComponent<RectTransform>();
        line->anchorMin = {0.f, 0.5f};
        line->anchorMax = {1.f, 0.5f};
        line->pivot = {0.5f, 0.f};
        line->anchoredPosition = {0.f, 56.f};
        line->sizeDelta = {0.f, 60.f};
        overlay.countdown = countdown.addComponent<TextLabel>();
    }
    // With AdOverlay not registered there is no Close button, and the advert has to be ended
    // through the network's controls.
    if (!banner && Registry::global().find<AdOverlay>()) {
        auto* owner = root.addComponent<AdOverlay>();
        owner->advertId = ad.id_;
        SceneObject& close = scenes.createObject("Close", &root);
        auto* corner = close.addComponent<RectTransform>();
        corner->anchorMin = corner->anchorMax = corner->pivot = {1.f, 0.f};
        corner->anchoredPosition = {-24.f, 24.f};
        corner->sizeDelta = {180.f, 72.f};
        // Its own image is what a finger or the mouse lands on.
        close.addComponent<Image>()->color = Color{0.25f, 0.25f, 0.25f, 1.f};
        close.addComponent<TextLabel>()->text = "Close";
        close.addComponent<Button>()->onClick.calls.push_back({owner, "Close", {}});
    }
    // This entry stops syncOverlays from building a second overlay for the advert.
    overlays_[ad.id_] = overlay;
}

}  // namespace engine
