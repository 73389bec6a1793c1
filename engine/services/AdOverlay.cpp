/*
 * Passes a press on an advert's close button to the simulated ad network by advert id; when the
 * engine holds no such network, nothing happens.
 */
#include "engine/services/AdOverlay.h"

#include "engine/platform/Engine.h"
#include "engine/services/SimulatedAdNetwork.h"

namespace engine {

void AdOverlay::describe(ClassBuilder<AdOverlay>& c) {
    c.doc("A test advert of the simulated ad network on screen; Close is its close button.");
    c.method("Close", &AdOverlay::Close, "The player closes the advert");
}

void AdOverlay::Close() {
    if (auto* network = Engine::current().service<SimulatedAdNetwork>())
        network->closeAdvert(advertId);
}

}  // namespace engine
