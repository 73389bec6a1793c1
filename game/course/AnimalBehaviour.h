#pragma once

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace game {

// An animal that takes to the water: when a volume tagged "Animal" (the swimming water of its
// enclosure) comes into its trigger volume, its clip player switches to the clip named "swim".
class AnimalBehaviour : public engine::Component {
  public:
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::ClassBuilder<AnimalBehaviour>& c);
};

}  // namespace game
