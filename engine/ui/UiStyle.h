#pragma once

#include "engine/core/Color.h"

namespace engine {

// The game's screen palette: construction-site yellow and orange on a deep navy, a go-green and a
// stop-red, and a grey for what cannot be pressed. Large radii and a darker lip under buttons make
// them read as pressable at arm's length.
struct UiStyle {
    static constexpr Color yellow = Color::fromBytes(255, 198, 41);
    static constexpr Color orange = Color::fromBytes(255, 128, 24);
    static constexpr Color navy = Color::fromBytes(22, 38, 66);
    static constexpr Color green = Color::fromBytes(76, 196, 72);
    static constexpr Color red = Color::fromBytes(232, 64, 52);
    static constexpr Color white = Color::fromBytes(255, 255, 255);
    static constexpr Color disabledTint = Color::fromBytes(150, 150, 150, 200);
    static constexpr Color pressedTint = Color::fromBytes(210, 210, 210);
    static constexpr float pressedScale = 0.94f;
    static constexpr float lipHeight = 6.f;  // reference pixels of the darker edge under a button
    static constexpr float lipDarkening = 0.62f;
};

}  // namespace engine
