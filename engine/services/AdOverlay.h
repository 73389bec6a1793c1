#pragma once

#include <cstdint>

#include "engine/component/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

// The close button's end of a full-screen test advert of the simulated ad network.
class AdOverlay : public Component {
  public:
    std::uint64_t advertId = 0;

    void Close();

    static void describe(ClassBuilder<AdOverlay>& c);
};

}  // namespace engine
