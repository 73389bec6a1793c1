/*
 * Keeps level results in one static list shared by the whole program and formats them as a text
 * table, one row per result in the order recorded.
 */
#include "game/core/LevelResults.h"

#include <fmt/format.h>

namespace game {

void LevelResults::Record(const Result& result) {
    results_.push_back(result);
}

void LevelResults::Clear() {
    results_.clear();
}

std::string LevelResults::Table() {
    std::string table = "level  result  time used  fuel left\n";
    for (const Result& r : results_) {
        // A fill of 0.456 prints as "46 %".
        const std::string fuel =
            r.fuelLeft < 0.f ? "-" : fmt::format("{:.0f} %", r.fuelLeft * 100.f);
        table += fmt::format("{:>5}  {:<6}  {:>7.1f} s  {:>9}\n", r.level, r.won ? "won" : "lost",
                             r.timeUsed, fuel);
    }
    return table;
}

}  // namespace game
