#pragma once

#include <string>

namespace engine {

class Engine;
class SceneManager;

// A card at the bottom of the screen, over every scene, for `seconds` of game time.
void showToast(SceneManager& scenes, const std::string& name, const std::string& text,
               float seconds);

// On a desktop, reminders that fell due while the game was closed come up as a toast over the
// first scene of the next start, for a few seconds.
void showDueNotificationsAtFirstScene(Engine& engine);

}  // namespace engine
