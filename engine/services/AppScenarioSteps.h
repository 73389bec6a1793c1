#pragma once

namespace engine {

// Scenario steps and checks over the application services and the screens:
//   { "platform": "android" | "ios" | "other" }   the device kind the game believes it runs on
//   { "advanceClock": 86400 }                     the player comes back that many seconds later
//   expect { "openedUrl": "https://..." }, { "openedUrlCount": 0 }, { "quitRequested": true },
//          { "notification": title, "count": 1, "inSeconds": 86400 },
//          { "buttonsApart": "Canvas/Menu" }  no two pressable buttons under that object overlap,
//                                             on a 16:9 and on a wide phone screen
void registerAppScenarioSteps();

}  // namespace engine
