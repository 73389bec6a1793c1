#pragma once

#include <string>
#include <vector>

namespace game {

// How each level played in this run of the app ended, in the order they ended: what the headless
// demo prints once it has played the levels through.
class LevelResults {
  public:
    struct Result {
        int level = 0;
        bool won = false;
        float timeUsed = 0.f;   // seconds of play from the level's start, video grants included
        float fuelLeft = -1.f;  // the gauge's fill 0..1; below 0 when the level had no gauge
    };

    static void Record(const Result& result);
    static void Clear();
    // One line a level under a heading: level, result, time used, fuel left.
    static std::string Table();

  private:
    static inline std::vector<Result> results_;
};

}  // namespace game
