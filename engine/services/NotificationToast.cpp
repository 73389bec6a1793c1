/*
 * Builds a text card under its own canvas and, at the first scene load, fills one with a reminder
 * that fell due. The load hook takes the reminders from LocalNotifications, so the data folder
 * must be installed before that scene loads.
 */
#include "engine/services/NotificationToast.h"

#include <fmt/format.h>

#include <memory>

#include "engine/platform/Engine.h"
#include "engine/services/LocalNotifications.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiStyle.h"

namespace engine {
namespace {

constexpr float kToastSeconds = 6.f;

}  // namespace

void showToast(SceneManager& scenes, const std::string& name, const std::string& text,
               float seconds) {
    SceneObject& root = scenes.createObject(name);
    root.addComponent<Canvas>()->sortOrder = 90;
    SceneObject& card = scenes.createObject("Card", &root);
    auto* rect = card.addComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.f};
    rect->anchoredPosition = {0.f, 24.f};
    rect->sizeDelta = {760.f, 110.f};
    auto* image = card.addComponent<Image>();
    image->color = UiStyle::navy;
    image->cornerRadius = 28.f;
    image->raycastTarget = false;
    SceneObject& textObject = scenes.createObject("Text", &card);
    auto* textRect = textObject.addComponent<RectTransform>();
    // The anchors span the card and the negative size insets the text: 760 - 32 by 110 - 16 leaves
    // 728 by 94 units.
    textRect->anchorMin = {0.f, 0.f};
    textRect->anchorMax = {1.f, 1.f};
    textRect->sizeDelta = {-32.f, -16.f};
    auto* label = textObject.addComponent<TextLabel>();
    label->text = text;
    label->fontSize = 30.f;
    label->color = UiStyle::yellow;
    // Without this a scene change would cut the toast short before its timer ran out.
    scenes.dontDestroyOnLoad(root);
    scenes.destroy(root, seconds);
}

void showDueNotificationsAtFirstScene(Engine& engine) {
    // Shared, so copies of the hook see one flag.
    auto shown = std::make_shared<bool>(false);
    engine.scenes().addSceneLoadedHook([&engine, shown](Scene&) {
        if (*shown)
            return;
        *shown = true;
        auto due = LocalNotifications::takeDue();
        // The due reminders have left the file by now; the card shows the last of them in file
        // order.
        if (!due.empty())
            showToast(engine.scenes(), "Notification Toast",
                      fmt::format("{}\n{}", due.back().title, due.back().text), kToastSeconds);
    });
}

}  // namespace engine
