/*
 * Runs two ways of failing a level on the player's vehicle. For fuel, start looks up the level's
 * drain times and repeats EmptyFuel, which lowers the gauge until it opens the fuel dialog and
 * changes the time scale. For hits, onCollisionEnter steps through the once, twice and thrice
 * flags, with a pause after each counted hit, and the third starts the crash routine. StartInvoke
 * and CancelInvoke restart and stop the drain from outside.
 */
#include "game/course/VehicleHitLevelFail.h"

#include <fmt/format.h>
#include <array>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/platform/Engine.h"
#include "game/core/GameConstants.h"
#include "game/core/GamePlayUIManager.h"
#include "game/storage/PrefKeys.h"

namespace game {

using engine::Log;

namespace {

// Level 1 is slow to learn in; 3 and 4 are short sprints; 6 to 9 ease off after a refill.
constexpr std::array<VehicleHitLevelFail::Drain, 9> kDrains{{
    {7.f, 7.f, 7.f},
    {4.f, 4.f, 4.f},
    {2.f, 2.f, 2.f},
    {2.f, 2.f, 2.f},
    {0.f, 5.f, 5.f},
    {0.f, 3.f, 5.f},
    {0.f, 4.f, 5.f},
    {0.f, 4.f, 5.f},
    {0.f, 4.f, 5.f},
}};

constexpr engine::Color kLowFuelColour = engine::Color::fromBytes(167, 9, 9, 255);

// The gauge and the label are switched on through their parent object, so whatever else sits under
// that parent appears with them.
void showParent(const engine::Component* c) {
    if (c && c->object().parent())
        c->object().parent()->setActive(true);
}

}  // namespace

const VehicleHitLevelFail::Drain* VehicleHitLevelFail::drainOf(int level) {
    // The table counts from 0 and levels from 1: level 1 reads entry 0, level 9 reads entry 8, and
    // level 10 gives null.
    if (level < 1 || level > static_cast<int>(kDrains.size()))
        return nullptr;
    return &kDrains[level - 1];
}

void VehicleHitLevelFail::describe(engine::ClassBuilder<VehicleHitLevelFail>& c) {
    c.doc("Traffic hits down to a crash, and the fuel drain of the player's vehicle.");
    c.field("once", &VehicleHitLevelFail::once, "First counted hit has happened");
    c.field("twice", &VehicleHitLevelFail::twice, "Second counted hit has happened");
    c.field("thrice", &VehicleHitLevelFail::thrice, "Third counted hit has happened");
    c.field("crashedSound", &VehicleHitLevelFail::crashedSound);
    c.field("fuelGuage", &VehicleHitLevelFail::fuelGuage, "Fuel gauge (fill 0..1)");
    c.field("collisionsRemaining", &VehicleHitLevelFail::collisionsRemaining, "Hits left label");
    c.field("refGamePlayUIManager", &VehicleHitLevelFail::refGamePlayUIManager);
    c.method("EmptyFuel", &VehicleHitLevelFail::EmptyFuel, "One drain step");
    c.method("StartInvoke", &VehicleHitLevelFail::StartInvoke, "Restart the drain after a refill");
    c.method("CancelInvoke", &VehicleHitLevelFail::CancelInvoke, "Stop every drain");
    c.routine("EnableCollision", &VehicleHitLevelFail::EnableCollision);
    c.routine("CrashVehicle", &VehicleHitLevelFail::CrashVehicle);
}

void VehicleHitLevelFail::start() {
    levelNumber_ = PrefKeys::LevelNo.get();
    const Drain* drain = drainOf(levelNumber_);
    // Decided once here; StartInvoke relies on the result and does not read the preference again.
    drains_ = drain && PrefKeys::UnlimitedPetrol.get(0) == 0;
    if (drains_)
        invokeRepeating("EmptyFuel", drain->firstDelay, drain->interval);
    showParent(fuelGuage.get());
    showParent(collisionsRemaining.get());
    if (collisionsRemaining)
        collisionsRemaining->text = "3 more hits";
}

// A refill restarts the one drain rather than adding a second one beside it, and a level that
// never drained (level 10, unlimited petrol) stays that way.
void VehicleHitLevelFail::StartInvoke() {
    // Looked up from the level number stored by start, so before start has run this does nothing.
    const Drain* drain = drainOf(levelNumber_);
    if (!drains_ || !drain)
        return;
    cancelInvoke("EmptyFuel");
    // The zero delay asks for the first step at once; on level 5 the following ones come every 5
    // seconds.
    invokeRepeating("EmptyFuel", 0.f, drain->intervalAfterRefill);
}

void VehicleHitLevelFail::CancelInvoke() {
    // Leaves drains_ as it is, so StartInvoke can take the drain up again later.
    cancelInvoke("EmptyFuel");
}

void VehicleHitLevelFail::EmptyFuel() {
    if (!fuelGuage)
        return;
    // From a full gauge, 33 steps take off 0.99 and the 34th empties it; the low-fuel colour comes
    // after about 20 steps.
    fuelGuage->setFillAmount(fuelGuage->fillAmount() - kStep);
    // Read back from the gauge, so both tests below use the value it really holds.
    const float fill = fuelGuage->fillAmount();
    if (fill <= kLowFuel)
        fuelGuage->color = kLowFuelColour;
    if (fill > 0.f)
        return;
    Log::info("**** low fuel level failed ****");
    if (refGamePlayUIManager && refGamePlayUIManager->fuelDialog)
        refGamePlayUIManager->fuelDialog->setActive(true);
    engine::gameTime().setTimeScale(GameConstants::kFreezeTimeScale);
}

void VehicleHitLevelFail::onCollisionEnter(const engine::Collision& collision) {
    // Traffic touched during the pause after a counted hit is ignored, so one crash with several
    // contacts costs a single hit.
    if (!canCollide_ || !collision.object().compareTag("Traffic"))
        return;
    if (!once)
        return countHit(once, 1, "2 more hits");
    if (!twice)
        return countHit(twice, 2, "1 more hits");
    if (!thrice) {
        countHit(thrice, 3, "zero hits");
        // The crash follows one second after the third hit. Later hits change nothing, as all
        // three flags are set by then.
        startRoutine(CrashVehicle(1.f), "CrashVehicle");
    }
}

void VehicleHitLevelFail::countHit(bool& flag, int number, const char* label) {
    Log::info(fmt::format("**** collisions : {} ****", number));
    flag = true;
    // Closed before the routine starts; EnableCollision opens it again after 3 seconds.
    canCollide_ = false;
    startRoutine(EnableCollision(3.f), "EnableCollision");
    if (collisionsRemaining)
        collisionsRemaining->text = label;
}

engine::Routine VehicleHitLevelFail::EnableCollision(float delayTime) {
    co_await engine::WaitSeconds{delayTime};
    canCollide_ = true;
}

engine::Routine VehicleHitLevelFail::CrashVehicle(float delayTime) {
    co_await engine::WaitSeconds{delayTime};
    if (refGamePlayUIManager)
        refGamePlayUIManager->CrashVehicle();
}

}  // namespace game
