#include "engine/services/AppScenarioSteps.h"

#include "engine/io/JsonFile.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/platform/Engine.h"
#include "engine/services/Application.h"
#include "engine/services/LocalClock.h"
#include "engine/services/LocalNotifications.h"
#include "engine/testing/ScenarioRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Context = ScenarioRunner::Context;

std::string stepPlatform(const Json& s, Context&) {
    const std::string kind = s["platform"].is_string() ? s["platform"].get<std::string>() : "";
    for (PlatformKind k : {PlatformKind::Android, PlatformKind::IOS, PlatformKind::Other}) {
        if (kind == platformKindName(k)) {
            Application::setPlatform(k);
            return {};
        }
    }
    return "\"platform\" takes \"android\", \"ios\" or \"other\"";
}

std::string stepAdvanceClock(const Json& s, Context&) {
    if (!s["advanceClock"].is_number_integer())
        return "\"advanceClock\" takes whole seconds";
    if (!LocalClock::fixed())
        return "the local clock is the device's; set \"dateTime\" in the scenario";
    LocalClock::advance(wholeNumber(s["advanceClock"]));
    return {};
}

std::string checkOpenedUrl(const Json& c, Context&) {
    const std::string url = c["openedUrl"].is_string() ? c["openedUrl"].get<std::string>() : "";
    const auto& opened = Application::openedUrls();
    if (std::find(opened.begin(), opened.end(), url) != opened.end())
        return {};
    return fmt::format("\"{}\" was not opened ({} addresses were)", url, opened.size());
}

std::string checkOpenedUrlCount(const Json& c, Context&) {
    const auto expected = static_cast<std::size_t>(wholeNumber(c["openedUrlCount"]));
    const auto actual = Application::openedUrls().size();
    return actual == expected
               ? ""
               : fmt::format("{} addresses were opened, expected {}", actual, expected);
}

std::string checkQuit(const Json& c, Context& ctx) {
    const bool expected = c["quitRequested"].get<bool>();
    return ctx.quitRequested() == expected
               ? ""
               : fmt::format("quit was {}requested", ctx.quitRequested() ? "" : "not ");
}

std::string checkNotification(const Json& c, Context&) {
    const std::string title =
        c["notification"].is_string() ? c["notification"].get<std::string>() : "";
    std::vector<const LocalNotification*> found;
    for (const auto& n : LocalNotifications::scheduled()) {
        if (title == "*" || n.title == title)
            found.push_back(&n);
    }
    const auto count = c.value("count", std::size_t{1});
    if (found.size() != count)
        return fmt::format("{} notifications \"{}\" scheduled, expected {}", found.size(), title,
                           count);
    if (!c.contains("inSeconds") || found.empty())
        return {};
    const long long wanted = wholeNumber(c["inSeconds"]);
    const long long actual =
        found.back()->due.secondsSinceEpoch() - LocalClock::now().secondsSinceEpoch();
    // The clock runs on with the game, so allow the seconds the scenario has played since.
    return std::abs(actual - wanted) <=
                   (c.contains("tolerance") ? wholeNumber(c["tolerance"]) : 60LL)
               ? ""
               : fmt::format("the notification is due in {} s, expected {} s", actual, wanted);
}

bool isUnder(const SceneObject& o, const SceneObject& root) {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (p == &root)
            return true;
    }
    return false;
}

std::string overlapsAt(glm::vec2 screen, const SceneObject& root, Context& ctx) {
    UiLayout layout;
    layout.build(ctx.engine().scenes(), screen);
    std::vector<std::pair<const SceneObject*, UiRect>> buttons;
    for (const auto& e : layout.elements()) {
        const Button* b = e.object->getComponent<Button>();
        if (b && b->interactable && b->enabled() && e.object->activeInHierarchy() &&
            isUnder(*e.object, root))
            buttons.emplace_back(e.object, e.rect);
    }
    if (buttons.empty())
        return fmt::format("no pressable buttons under \"{}\"", root.path());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const UiRect& a = buttons[i].second;
            const UiRect& b = buttons[j].second;
            const bool apart =
                a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            if (!apart) {
                return fmt::format("on a {}x{} screen \"{}\" overlaps \"{}\"", screen.x, screen.y,
                                   buttons[i].first->path(), buttons[j].first->path());
            }
        }
    }
    return {};
}

std::string checkButtonsApart(const Json& c, Context& ctx) {
    const std::string path =
        c["buttonsApart"].is_string() ? c["buttonsApart"].get<std::string>() : "";
    SceneObject* root = ctx.find(path);
    if (!root)
        return fmt::format("no object at \"{}\"", path);
    for (glm::vec2 screen : {glm::vec2{1280, 720}, glm::vec2{2400, 1080}, glm::vec2{1600, 1200}}) {
        if (auto e = overlapsAt(screen, *root, ctx); !e.empty())
            return e;
    }
    return {};
}

}  // namespace

void registerAppScenarioSteps() {
    ScenarioRunner::registerStep("platform", stepPlatform);
    ScenarioRunner::registerStep("advanceClock", stepAdvanceClock);
    ScenarioRunner::registerCheck("openedUrl", checkOpenedUrl);
    ScenarioRunner::registerCheck("openedUrlCount", checkOpenedUrlCount);
    ScenarioRunner::registerCheck("quitRequested", checkQuit);
    ScenarioRunner::registerCheck("notification", checkNotification);
    ScenarioRunner::registerCheck("buttonsApart", checkButtonsApart);
}

}  // namespace engine
