#pragma once

namespace engine {

// Scenario steps and checks over the ad network and the analytics capture:
//   { "adNextLoad": "inter", "fills": false, "times": 3 }   the next loads of a slot
//   { "adWatchToEnd": true }   the advert on screen is watched to its end, then closed
//   { "adClose": true }        the player closes it now ("adCloseEarly" reads better for rewards)
//   { "returnToApp": true, "after": 31 }   away that many seconds of wall clock, then back
//   expect { "adOnScreen": "banner" }, { "adRequests": "*", "atLeast": 1, "extras": { "npa": "1" }
//   },
//          { "event": id }, { "event": id, "not": true }, { "events": [ids in order] },
//          { "eventCount": id, "equals": n }
void registerAdScenarioSteps();

}  // namespace engine
