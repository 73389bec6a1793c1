#pragma once

#include "engine/component/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Registry.h"

namespace engine {

class SceneObject;

// The on-screen driving controls and the player's control scheme. Each scheme has its own group
// of controls (hold buttons for gas, brake, left, right and handbrake; the pedals for tilt; the
// steering wheel and pedals), and only the chosen scheme's group is shown. The scheme also sets
// the vehicles' two steering flags. On start it reads the player's stored "Controls".
class DrivingControls : public Component {
  public:
    enum Scheme { Buttons = 0, Tilt = 1, SteeringWheel = 2 };

    Ref<SceneObject> buttonControls;
    Ref<SceneObject> tiltControls;
    Ref<SceneObject> steeringWheelControls;

    void start() override;
    // Applies a "Controls" value: 0 buttons, 1 tilt, 2 steering wheel. Any other value leaves
    // the scheme as it is.
    void ChangeScheme(int controls);
    int scheme() const { return scheme_; }

    static void describe(ClassBuilder<DrivingControls>& c);

  private:
    int scheme_ = Buttons;
};

}  // namespace engine
