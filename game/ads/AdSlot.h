#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/services/AdsSdk.h"

namespace game {

// What every ad slot shares: one advert of one format, loaded from an ordered list of ad unit
// identifiers that it walks down when a load fails. The identifiers come from the slot's entry in
// settings/ads.json unless the scene lists its own.
class AdSlot : public engine::Component {
  public:
    std::shared_ptr<engine::Advert> AdView;
    std::vector<std::string> AdUnitID;
    int AdCount = 0;
    bool Consent = false;
    bool AdLoading = false;
    std::string slot;

    void awake() override;
    void onDestroy() override;

    // A fresh request for AdUnitID[AdCount]; on failure the next identifier, down the list.
    void LoadAd();

  protected:
    struct Texts {
        const char* loading;
        const char* loaded;  // null: the slot logs nothing on success
        const char* failed;
    };
    virtual Texts texts() const = 0;
    virtual std::shared_ptr<engine::Advert> createAdvert(engine::AdsSdk& sdk) = 0;
    // Banners and interstitials keep the advert object while it loads; the others hold one only
    // once it has loaded.
    virtual bool holdsWhileLoading() const = 0;
    virtual void afterLoaded() {}
    virtual void onClosed(engine::Advert& /*advert*/) {}
    // The SDK's reward report, on its own thread.
    virtual std::function<void()> rewardHandOff() { return {}; }

    void say(const std::string& text) const;
    static engine::AdsSdk* sdk();

    template <class T>
    static void describeSlot(engine::ClassBuilder<T>& c) {
        using Ids = std::vector<std::string>;
        c.field("slot", static_cast<std::string T::*>(&AdSlot::slot),
                "Entry of settings/ads.json whose identifiers the slot uses");
        c.field("AdUnitID", static_cast<Ids T::*>(&AdSlot::AdUnitID),
                "Ad unit identifiers in the order tried; empty: those of the settings");
        c.field("AdCount", static_cast<int T::*>(&AdSlot::AdCount), "Identifier in use");
        c.field("Consent", static_cast<bool T::*>(&AdSlot::Consent), "Consent at the last request");
        c.field("AdLoading", static_cast<bool T::*>(&AdSlot::AdLoading),
                "A request is under way or an advert is held");
        c.method("LoadAd", static_cast<void (T::*)()>(&AdSlot::LoadAd));
    }

  private:
    void onLoadSucceeded(engine::Advert* advert);
    void onLoadFailed(engine::Advert* advert);
    void giveUp();

    std::shared_ptr<engine::Advert> loading_;
};

}  // namespace game
