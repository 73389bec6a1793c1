#pragma once

#include <optional>
#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/services/LocalClock.h"

namespace game {

// One more open level for coming back on a later calendar day, and a reminder one day ahead.
class DailyRewardNew : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> dailyRewardPanel;

    void start() override;
    void dailyRewardComplete();

    // The stored moment: the locale-independent form this game writes, or the locale form that
    // earlier saves hold. Nothing when neither reads.
    static std::optional<engine::LocalDateTime> readStored(const std::string& text);

    static constexpr const char* kReminderTitle = "YOUR DAILY REWARD IS READY";
    static constexpr const char* kReminderText = "CLICK HERE TO CLAIM";

    static void describe(engine::ClassBuilder<DailyRewardNew>& c);

  private:
    void scheduleReminder();
    void storeNow();

    engine::LocalDateTime DateTimeLast;
    engine::LocalDateTime DateTimeNow;
    static constexpr const char* LastDateTimeStr = "LastDateTime";
};

}  // namespace game
