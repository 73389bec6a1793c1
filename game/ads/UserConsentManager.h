#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// The consent question of the first start, and the start of the ad and analytics services. In the
// first scene it asks once, then starts the ad service with the answer on record and moves on to
// the menu after the splash; in later scenes it only offers the privacy button.
class UserConsentManager : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> TermsPanel;
    engine::Ref<engine::SceneObject> PrivacyButton;
    engine::Ref<engine::SceneObject> Background;

    void start() override;

    void OnClickYes();
    void OnClickNo();
    // The privacy button puts the question up again; a new answer starts the ad service again.
    void OnClickPrivacy();
    engine::Routine LoadNextScene();

    static void describe(engine::ClassBuilder<UserConsentManager>& c);

  private:
    bool inFirstScene() const;
    void answer(bool agreed);

    bool userConsent = false;
};

}  // namespace game
