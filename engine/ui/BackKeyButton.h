#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// Presses the Button on its object when the back key (Escape, the phone's back button) goes
// down, but only when a finger could press that button now: it is shown, can be pressed and
// nothing (a dialog, an advert) lies over it. So the back key does what the screen offers and
// never reaches past a dialog that must be answered. One press of the key presses one button.
class BackKeyButton : public Component {
  public:
    void update() override;

    static void describe(ClassBuilder<BackKeyButton>& c);

  private:
    bool reachable() const;
};

}  // namespace engine
