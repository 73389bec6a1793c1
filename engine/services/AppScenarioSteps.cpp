/*
 * Gives scenario scripts steps that set the device kind and move the local clock, and checks on
 * opened addresses, quitting, notifications and screen layout. As with the other scenario
 * functions, an empty string means success and any other text is the failure message. The layout
 * checks build their own UiLayout from the live scenes for each size in kScreens, so they test
 * several screens whatever the real window is. They stop at the first size that fails and name it
 * in the message.
 */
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
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiStyle.h"

namespace engine {
namespace {

using Json = nlohmann::json;
using Context = ScenarioRunner::Context;

std::string stepPlatform(const Json& s, Context&) {
    const std::string kind = s["platform"].is_string() ? s["platform"].get<std::string>() : "";
    // Comparing with platformKindName keeps the accepted spellings in one place. A new kind must
    // be added to this list as well, or scripts cannot choose it.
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
    // Only a clock fixed by the scenario may be moved; with the device's own clock the step fails
    // and says what to set.
    if (!LocalClock::fixed())
        return "the local clock is the device's; set \"dateTime\" in the scenario";
    LocalClock::advance(wholeNumber(s["advanceClock"]));
    return {};
}

std::string checkOpenedUrl(const Json& c, Context&) {
    const std::string url = c["openedUrl"].is_string() ? c["openedUrl"].get<std::string>() : "";
    // The list holds addresses that Application::openUrl accepted, in headless runs too. One that
    // it refused is missing here, so the check fails for it.
    const auto& opened = Application::openedUrls();
    if (std::find(opened.begin(), opened.end(), url) != opened.end())
        return {};
    return fmt::format("\"{}\" was not opened ({} addresses were)", url, opened.size());
}

// Openings are counted, not distinct addresses: the same one opened twice counts as 2.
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
    // The number must match exactly and is 1 when not given. "count": 0 checks that nothing with
    // this title is scheduled, and the test below then returns before found.back() would touch an
    // empty list.
    const auto count = c.value("count", std::size_t{1});
    if (found.size() != count)
        return fmt::format("{} notifications \"{}\" scheduled, expected {}", found.size(), title,
                           count);
    if (!c.contains("inSeconds") || found.empty())
        return {};
    const long long wanted = wholeNumber(c["inSeconds"]);
    // With several matches the last one in the scheduled list is measured. If 86400 is wanted and
    // 45 seconds have been played since scheduling, actual is 86355; the difference of 45 is
    // within the default tolerance of 60.
    const long long actual =
        found.back()->due.secondsSinceEpoch() - LocalClock::now().secondsSinceEpoch();
    // The clock runs on with the game, so allow the seconds the scenario has played since.
    return std::abs(actual - wanted) <=
                   (c.contains("tolerance") ? wholeNumber(c["tolerance"]) : 60LL)
               ? ""
               : fmt::format("the notification is due in {} s, expected {} s", actual, wanted);
}

// The walk starts at the object itself, so root counts as being under root.
bool isUnder(const SceneObject& o, const SceneObject& root) {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (p == &root)
            return true;
    }
    return false;
}

// The comparisons are strict, so rectangles that merely touch do not overlap: with x 0 and width
// 100 next to x 100, the test 100 < 100 fails.
bool overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A phone's screen, a wide phone and a tablet.
constexpr glm::vec2 kScreens[] = {{1280, 720}, {2400, 1080}, {1600, 1200}};

std::string overlapsAt(glm::vec2 screen, const SceneObject& root, Context& ctx) {
    UiLayout layout;
    layout.build(ctx.engine().scenes(), screen);
    std::vector<std::pair<const SceneObject*, UiRect>> buttons;
    for (const auto& e : layout.elements()) {
        const Button* b = e.object->getComponent<Button>();
        // Buttons that are hidden, disabled or not interactable are left out, as they may share a
        // place with a pressable one.
        if (b && b->interactable && b->enabled() && e.object->activeInHierarchy() &&
            isUnder(*e.object, root))
            buttons.emplace_back(e.object, e.rect);
    }
    // Finding no buttons is a failure; otherwise a wrong path or a menu that is not open would
    // pass unnoticed.
    if (buttons.empty())
        return fmt::format("no pressable buttons under \"{}\"", root.path());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Starting at i + 1 tests each pair once and keeps a button from being compared with
        // itself.
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            if (overlap(buttons[i].second, buttons[j].second)) {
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
    for (glm::vec2 screen : kScreens) {
        if (auto e = overlapsAt(screen, *root, ctx); !e.empty())
            return e;
    }
    return {};
}

// Finds the nearest canvas, beginning with the object itself; null when there is none up to the
// top.
const SceneObject* canvasOf(const SceneObject& o) {
    const SceneObject* p = &o;
    while (p && !p->getComponent<Canvas>())
        p = p->parent();
    return p;
}

// What another screen (a banner, an advert) draws over something shown under `root`, apart from
// a backdrop that fills the whole screen.
std::string coveredAt(glm::vec2 screen, const SceneObject& root, Context& ctx) {
    UiLayout layout;
    layout.build(ctx.engine().scenes(), screen);
    const auto& elements = layout.elements();
    const SceneObject* own = canvasOf(root);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto& shown = elements[i];
        // Only elements that draw something, an image or a label, can be covered in a way the
        // player would notice.
        if ((!shown.image && !shown.label) || !isUnder(*shown.object, root))
            continue;
        // A dimmer over the whole screen may lie under a banner; what it holds may not.
        if (shown.rect.w >= screen.x && shown.rect.h >= screen.y)
            continue;
        // Elements later in the list are taken as drawn above earlier ones, so the search starts
        // after the shown element. Only images count as covers, and those on root's own canvas are
        // ignored, because a screen may layer its own parts.
        for (std::size_t j = i + 1; j < elements.size(); ++j) {
            const auto& above = elements[j];
            if (above.image && canvasOf(*above.object) != own && overlap(shown.rect, above.rect))
                return fmt::format("on a {}x{} screen \"{}\" lies under \"{}\"", screen.x, screen.y,
                                   shown.object->path(), above.object->path());
        }
    }
    return {};
}

std::string checkClearOfOverlays(const Json& c, Context& ctx) {
    const std::string path =
        c["clearOfOverlays"].is_string() ? c["clearOfOverlays"].get<std::string>() : "";
    SceneObject* root = ctx.find(path);
    if (!root)
        return fmt::format("no object at \"{}\"", path);
    for (glm::vec2 screen : kScreens) {
        if (auto e = coveredAt(screen, *root, ctx); !e.empty())
            return e;
    }
    return {};
}

std::string checkInsideParent(const Json& c, Context& ctx) {
    const std::string path =
        c["insideParent"].is_string() ? c["insideParent"].get<std::string>() : "";
    SceneObject* o = ctx.find(path);
    // The parent is needed as the outer rectangle, so a top-level object is refused here.
    if (!o || !o->parent())
        return fmt::format("no object with a parent at \"{}\"", path);
    for (glm::vec2 screen : kScreens) {
        UiLayout layout;
        layout.build(ctx.engine().scenes(), screen);
        const UiRect* rect = layout.rectOf(*o);
        const UiRect* outer = layout.rectOf(*o->parent());
        // An element without a rectangle in this layout cannot be measured, which counts as a
        // failure rather than a pass.
        if (!rect || !outer)
            return fmt::format("\"{}\" is not on the screen", path);
        UiRect inner = *rect;  // as drawn: a slab's lip hangs below its rectangle
        // The lip height is in unscaled units, so it is multiplied by the layout's scale before it
        // is added to a rectangle in screen units. The parent's rectangle is taken without any lip
        // of its own.
        if (const Image* image = o->getComponent<Image>(); image && image->lip)
            inner.h += UiStyle::lipHeight * layout.scale();
        // Equal edges pass: a child exactly as large as its parent is inside, but with a lip it
        // would reach out at the bottom.
        if (inner.x < outer->x || inner.y < outer->y || inner.x + inner.w > outer->x + outer->w ||
            inner.y + inner.h > outer->y + outer->h)
            return fmt::format("on a {}x{} screen \"{}\" reaches out of its parent", screen.x,
                               screen.y, path);
    }
    return {};
}

}  // namespace

// The registered names are also the keys that the functions read from their entries, so a rename
// must be made in both places.
void registerAppScenarioSteps() {
    ScenarioRunner::registerStep("platform", stepPlatform);
    ScenarioRunner::registerStep("advanceClock", stepAdvanceClock);
    ScenarioRunner::registerCheck("openedUrl", checkOpenedUrl);
    ScenarioRunner::registerCheck("openedUrlCount", checkOpenedUrlCount);
    ScenarioRunner::registerCheck("quitRequested", checkQuit);
    ScenarioRunner::registerCheck("notification", checkNotification);
    ScenarioRunner::registerCheck("buttonsApart", checkButtonsApart);
    ScenarioRunner::registerCheck("clearOfOverlays", checkClearOfOverlays);
    ScenarioRunner::registerCheck("insideParent", checkInsideParent);
}

}  // namespace engine
