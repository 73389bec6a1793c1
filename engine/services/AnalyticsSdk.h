#pragma once

#include <string>

namespace engine {

// The analytics service of the platform: the game reports screens and level outcomes as design
// events, each named by one string.
class AnalyticsSdk {
  public:
    virtual ~AnalyticsSdk() = default;
    // Starting it again is harmless; events sent before it started are kept all the same.
    virtual void initialize() = 0;
    virtual void sendDesignEvent(const std::string& eventId) = 0;
};

}  // namespace engine
