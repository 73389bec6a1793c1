#pragma once

namespace engine {

class Engine;

// On a desktop, reminders that fell due while the game was closed come up as a toast over the
// first scene of the next start, for a few seconds.
void showDueNotificationsAtFirstScene(Engine& engine);

}  // namespace engine
