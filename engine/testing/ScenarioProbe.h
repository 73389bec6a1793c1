#pragma once

#include <string>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/TextLabel.h"

namespace engine {

// A small component that the headless player's own self-test scenes use to show that timed
// calls, routines, buttons and preference writes work end to end. Game scenes do not use it.
class ScenarioProbe : public Component {
  public:
    Ref<TextLabel> label;  // shows the count of the counting routine
    std::string prefKey = "ProbeValue";
    float countInterval = 1.f;

    void StartCounting();
    void StopCounting();
    void RingAfter(float seconds);
    void Ring();
    void WritePref(int value);
    // Play frozen (0.0001) or running (1), as the game's dialogs set it.
    void SetTimeScale(float scale);

    static void describe(ClassBuilder<ScenarioProbe>& c);

  private:
    Routine CountUp();
    int count_ = 0;
};

}  // namespace engine
