/*
 * Runs a check at the end of each frame that asks for failed preference writes to be retried at
 * intervals and, the first time saving is found impossible, puts up a toast. The wording is read
 * once at installation, and built-in words stand in when the file cannot be used.
 */
#include "engine/services/SaveProblemNotice.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"
#include "engine/platform/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/NotificationToast.h"

namespace engine {
namespace {

constexpr double kRetrySeconds = 5.0;

struct NoticeText {
    std::string text = "PROGRESS CANNOT BE SAVED\nThe game's folder is read-only or full";
    double seconds = 8.0;
};

NoticeText readNotice(const std::filesystem::path& file) {
    NoticeText notice;
    std::string error;
    auto doc = readJsonFile(file, error);
    if (doc && readMember(*doc, "text", notice.text, error) &&
        readMember(*doc, "seconds", notice.seconds, error))
        return notice;
    // Either field failing drops both, so text from the file is not paired with a default time.
    // The path is put in front unless the message already starts with it.
    Log::warning(fmt::format("{}{}; the save notice uses its own words",
                             error.find(file.string()) == 0 ? "" : file.string() + ": ", error));
    return NoticeText{};
}

class SaveProblemNotice final : public EngineSystem {
  public:
    SaveProblemNotice(Engine& engine, NoticeText notice)
        : engine_(engine), notice_(std::move(notice)) {}

    void endFrame() override {
        const double now = engine_.time().realtimeSinceStartup();
        if (now >= nextRetry_) {
            // Timed from now, so a long frame leads to one retry, not a burst.
            nextRetry_ = now + kRetrySeconds;
            Prefs::store().retryWrites();
        }
        // With no active scene the flag stays clear and the next frame asks again.
        if (shown_ || !Prefs::store().cannotSave() || !engine_.scenes().activeScene())
            return;
        shown_ = true;
        Log::warning("**** progress cannot be saved ****");
        showToast(engine_.scenes(), "Save Problem Notice", notice_.text,
                  static_cast<float>(notice_.seconds));
    }

  private:
    Engine& engine_;
    NoticeText notice_;
    double nextRetry_ = kRetrySeconds;
    bool shown_ = false;
};

}  // namespace

void installSaveProblemNotice(Engine& engine, const std::filesystem::path& settingsFile) {
    auto notice = std::make_shared<SaveProblemNotice>(engine, readNotice(settingsFile));
    engine.setService<SaveProblemNotice>(notice);
    // addSystem gets a plain pointer; the shared pointer given to setService is what keeps the
    // object alive.
    engine.addSystem(notice.get());
}

}  // namespace engine
