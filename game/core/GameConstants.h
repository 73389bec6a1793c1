#pragma once

namespace game {

// Run-wide game-state flags. They live in memory for the whole run and survive scene loads; they
// are not saved.
class GameConstants {
  public:
    GameConstants() = delete;

    static int Level() { return level; }
    // Capped at 10 from above only: 11 is stored as 10, 0 and below as they are.
    static void Level(int value) { level = value >= 10 ? 10 : value; }

    static bool Paused() { return paused; }
    static void Paused(bool value) { paused = value; }
    static bool LevelComplete() { return levelComplete; }
    static void LevelComplete(bool value) { levelComplete = value; }
    static bool LevelFailed() { return levelFailed; }
    static void LevelFailed(bool value) { levelFailed = value; }

    // Play is frozen with this time scale, not 0, so that buttons and real-time routines stay live;
    // it is resumed with 1.
    static constexpr float kFreezeTimeScale = 0.0001f;

    // 0 day, 1 night, 2 rain; any other value is drawn as day.
    static inline int gameplayModeID = 0;

    // A new run of the app (tests start one per case).
    static void ResetForNewRun();

  private:
    static inline int level = 1;
    static inline bool paused = false;
    static inline bool levelComplete = false;
    static inline bool levelFailed = false;
};

}  // namespace game
