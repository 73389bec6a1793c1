/*
 * Connects the game's component classes to the engine and puts the game's run-wide state back to
 * its starting point. registerGameComponents files the listed classes in the global registry under
 * string names, then wires the menu rewards and the level-reset hooks of five classes.
 * resetGameState works on static data: it calls ResetForNewRun on some classes, empties the static
 * instance reference of others and ends with two engine services. The functions call neither each
 * other nor a shared list, so a class that gains static state has to be added to the second one by
 * hand.
 */
#include "game/GameComponents.h"

#include "engine/reflect/Registry.h"
#include "engine/services/Application.h"
#include "engine/services/LocalNotifications.h"
#include "game/ads/AdsManagerWrapper.h"
#include "game/ads/Ads_Analytics.h"
#include "game/ads/Ads_Handler.h"
#include "game/ads/AppOpen.h"
#include "game/ads/BannerAd.h"
#include "game/ads/HandleNativeAd.h"
#include "game/ads/Interstitial.h"
#include "game/ads/RewardedInterstitial.h"
#include "game/ads/UserConsentManager.h"
#include "game/core/CutSceneCamera.h"
#include "game/core/EventManager.h"
#include "game/core/GameConstant.h"
#include "game/core/GameConstants.h"
#include "game/core/GameEndCamera.h"
#include "game/core/GamePlayManager.h"
#include "game/core/GamePlayUIManager.h"
#include "game/core/Objective.h"
#include "game/core/ObjectiveDialogue.h"
#include "game/core/SoundManager.h"
#include "game/core/WorkCamera.h"
#include "game/course/AnimalBehaviour.h"
#include "game/course/AnimalWander.h"
#include "game/course/AnimateObject.h"
#include "game/course/AnimationDelay.h"
#include "game/course/AutoRotate.h"
#include "game/course/CPAnim.h"
#include "game/course/CheckPoint.h"
#include "game/course/DummyBar.h"
#include "game/course/EnableComponents.h"
#include "game/course/EnableDisableObjects.h"
#include "game/course/FenceRun.h"
#include "game/course/InvokeEventsOnEnable.h"
#include "game/course/NonGroundSurface.h"
#include "game/course/ParkPart.h"
#include "game/course/Parking.h"
#include "game/course/ParkingCollider.h"
#include "game/course/ParkingManager.h"
#include "game/course/PointerTarget.h"
#include "game/course/RootMotionOff.h"
#include "game/course/TargetLookAt.h"
#include "game/course/TextureOffsetChagne.h"
#include "game/course/Traffic.h"
#include "game/course/VehicleHitLevelFail.h"
#include "game/course/VisitorPath.h"
#include "game/course/mainscript.h"
#include "game/frontend/BindingList.h"
#include "game/frontend/ControlSettings.h"
#include "game/frontend/CustomControls.h"
#include "game/frontend/DailyRewardNew.h"
#include "game/frontend/GraphicsSettings.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/Loading.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/MenuRewardWiring.h"
#include "game/frontend/ModeSelection.h"
#include "game/frontend/PadLayout.h"
#include "game/machines/AddDirectionalForce.h"
#include "game/machines/AreaDetector.h"
#include "game/machines/Builder.h"
#include "game/machines/BuilderProp.h"
#include "game/machines/ConcreteMixer.h"
#include "game/machines/ConstructionMan.h"
#include "game/machines/Diggable.h"
#include "game/machines/Drill.h"
#include "game/machines/DropMarker.h"
#include "game/machines/DropedItemSensor.h"
#include "game/machines/Dumper.h"
#include "game/machines/Excavator.h"
#include "game/machines/ExcavatorDetector.h"
#include "game/machines/ExcavatorTyreRotate.h"
#include "game/machines/FillWater.h"
#include "game/machines/LoadCarrier.h"
#include "game/machines/LoadReturn.h"
#include "game/machines/MachineControl.h"
#include "game/machines/MobileCrane.h"
#include "game/machines/Pendant.h"
#include "game/machines/Pickable.h"
#include "game/machines/PickupMarker.h"
#include "game/machines/PlantBomb.h"
#include "game/machines/PondBuilder.h"
#include "game/machines/RaiseLowerTerrain.h"
#include "game/machines/ResetTerrain.h"
#include "game/machines/RoadPaint.h"
#include "game/machines/RockCollection.h"
#include "game/machines/RockDrillRig.h"
#include "game/machines/SandCollector.h"
#include "game/machines/StoneCollector.h"
#include "game/machines/StoneCrusher.h"
#include "game/machines/TakeControl.h"
#include "game/machines/TowerCrane.h"
#include "game/machines/TruckLoader.h"
#include "game/machines/WheelLoader.h"
#include "game/rewards/RewardedInterPanel.h"
#include "game/rewards/RewardedVideo.h"
#include "game/rewards/RewardedVideoManger.h"

namespace game {

// A new component needs its header among the includes and an add line here; if it keeps static
// data, it also needs a line in resetGameState. The function has no guard against a second call,
// which would run the adds and the hooks below again.
void registerGameComponents() {
    // The reference matters: with plain auto, r would be a separate copy of the registry, and
    // classes added to the copy would not reach the global one.
    auto& r = engine::Registry::global();
    // GameConstant here and GameConstants in resetGameState are two different classes with a
    // header each, so a search or rename has to keep them apart.
    r.add<GameConstant>("GameConstant");
    // The compiler does not compare the type with the string. In this list each string repeats its
    // class name letter for letter, so a rename has to change both halves; with the type alone
    // changed, the line still compiles and the class stays filed under its old name.
    r.add<EventManager>("EventManager");
    r.add<SoundManager>("SoundManager");
    r.add<AdsManagerWrapper>("AdsManagerWrapper");
    // AdSlot, the shared base for ad slots, has no line in this list. It has pure virtual
    // functions, so no object of that exact class can exist; its fields are described through
    // describeSlot, for a concrete slot class to use.
    r.add<BannerAd>("BannerAd");
    r.add<Interstitial>("Interstitial");
    r.add<RewardedInterstitial>("RewardedInterstitial");
    r.add<AppOpen>("AppOpen");
    r.add<UserConsentManager>("UserConsentManager");
    r.add<Ads_Analytics>("Ads_Analytics");
    r.add<Ads_Handler>("Ads_Handler");
    r.add<HandleNativeAd>("HandleNativeAd");
    r.add<RewardedInterPanel>("RewardedInterPanel");
    r.add<GamePlayManager>("GamePlayManager");
    r.add<GamePlayUIManager>("GamePlayUIManager");
    r.add<Objective>("Objective");
    r.add<ObjectiveDialogue>("ObjectiveDialogue");
    r.add<CutSceneCamera>("CutSceneCamera");
    r.add<GameEndCamera>("GameEndCamera");
    r.add<WorkCamera>("WorkCamera");
    r.add<VehicleHitLevelFail>("VehicleHitLevelFail");
    r.add<NonGroundSurface>("NonGroundSurface");
    r.add<Dumper>("Dumper");
    r.add<Diggable>("Diggable");
    r.add<DropMarker>("DropMarker");
    r.add<LoadCarrier>("LoadCarrier");
    r.add<LoadReturn>("LoadReturn");
    r.add<PickupMarker>("PickupMarker");
    r.add<Excavator>("Excavator");
    r.add<ExcavatorDetector>("ExcavatorDetector");
    r.add<ExcavatorTyreRotate>("ExcavatorTyreRotate");
    r.add<TakeControl>("TakeControl");
    r.add<RaiseLowerTerrain>("RaiseLowerTerrain");
    r.add<AreaDetector>("AreaDetector");
    r.add<PondBuilder>("PondBuilder");
    r.add<ResetTerrain>("ResetTerrain");
    r.add<TruckLoader>("TruckLoader");
    r.add<ConcreteMixer>("ConcreteMixer");
    r.add<ConstructionMan>("ConstructionMan");
    r.add<FillWater>("FillWater");
    r.add<RoadPaint>("RoadPaint");
    r.add<PlantBomb>("PlantBomb");
    r.add<RockDrillRig>("RockDrillRig");
    r.add<WheelLoader>("WheelLoader");
    r.add<Drill>("Drill");
    r.add<RockCollection>("RockCollection");
    r.add<DropedItemSensor>("DropedItemSensor");
    r.add<StoneCollector>("StoneCollector");
    r.add<AddDirectionalForce>("AddDirectionalForce");
    r.add<StoneCrusher>("StoneCrusher");
    r.add<MobileCrane>("MobileCrane");
    r.add<TowerCrane>("TowerCrane");
    r.add<Pickable>("Pickable");
    r.add<Pendant>("Pendant");
    r.add<SandCollector>("SandCollector");
    r.add<Builder>("Builder");
    r.add<BuilderProp>("BuilderProp");
    // ParkingCollider comes up three times in this file: as a component here, with a level-reset
    // hook below, and in resetGameState. RockCollection, StoneCollector and BuilderProp follow the
    // same pattern.
    r.add<ParkingCollider>("ParkingCollider");
    r.add<ParkingManager>("ParkingManager");
    r.add<Parking>("Parking");
    r.add<CheckPoint>("CheckPoint");
    r.add<PointerTarget>("PointerTarget");
    r.add<TargetLookAt>("TargetLookAt");
    // The spelling is that of the class and its header, and the string follows it. Correcting the
    // string alone would change the name the registry knows.
    r.add<TextureOffsetChagne>("TextureOffsetChagne");
    r.add<EnableDisableObjects>("EnableDisableObjects");
    r.add<InvokeEventsOnEnable>("InvokeEventsOnEnable");
    r.add<CPAnim>("CPAnim");
    r.add<AutoRotate>("AutoRotate");
    r.add<AnimateObject>("AnimateObject");
    r.add<AnimationDelay>("AnimationDelay");
    r.add<DummyBar>("DummyBar");
    r.add<EnableComponents>("EnableComponents");
    r.add<mainscript>("mainscript");
    r.add<Traffic>("Traffic");
    r.add<AnimalBehaviour>("AnimalBehaviour");
    r.add<VisitorPath>("VisitorPath");
    r.add<RootMotionOff>("RootMotionOff");
    r.add<AnimalWander>("AnimalWander");
    r.add<FenceRun>("FenceRun");
    r.add<ParkPart>("ParkPart");
    r.add<RewardedVideoManger>("RewardedVideoManger");
    r.add<Loading>("Loading");
    r.add<MainMenuController>("MainMenuController");
    r.add<DailyRewardNew>("DailyRewardNew");
    r.add<LevelSelection>("LevelSelection");
    r.add<ModeSelection>("ModeSelection");
    r.add<ControlSettings>("ControlSettings");
    r.add<GraphicsSettings>("GraphicsSettings");
    r.add<CustomControls>("CustomControls");
    r.add<BindingList>("BindingList");
    r.add<PadLayout>("PadLayout");
    r.add<RewardedVideo>("RewardedVideo");
    // The class list ends here. The remaining calls are a free function and static member
    // functions, so they need no component object to exist.
    wireMenuRewardHooks();
    // The five classes hooked here are the same five, in the same order, whose ResetForNewRun runs
    // near the end of the game's part of resetGameState. Keep the two groups in step when a class
    // joins or leaves.
    ParkingCollider::hookLevelReset();
    // MachineControl takes part in the level reset and the run reset although the list above has
    // no add line for it.
    MachineControl::hookLevelReset();
    RockCollection::hookLevelReset();
    StoneCollector::hookLevelReset();
    BuilderProp::hookLevelReset();
}

// Static members outlive the scenes of one process, so without these calls a test case would begin
// with the flags and references the previous case left behind. No scene has to be loaded for this
// to run.
void resetGameState() {
    GameConstants::ResetForNewRun();
    EventManager::ResetForNewRun();
    SoundManager::ResetForNewRun();
    // Emptying the reference lets the next façade take over. If it still pointed to a living
    // façade from the previous case, the new one would find another object in Instance during
    // awake and destroy itself.
    AdsManagerWrapper::Instance.reset();
    // Ads_Analytics makes the same test in its awake, so its reference has to be emptied for the
    // same reason.
    Ads_Analytics::Instance.reset();
    AppOpen::ResetForNewRun();
    GamePlayManager::ResetForNewRun();
    GamePlayUIManager::ResetForNewRun();
    RewardedVideoManger::ResetForNewRun();
    ParkingCollider::ResetForNewRun();
    MachineControl::ResetForNewRun();
    RockCollection::ResetForNewRun();
    StoneCollector::ResetForNewRun();
    BuilderProp::ResetForNewRun();
    // These four classes have just their instance reference cleared, by name. Further static data
    // added to one of them would not be covered by its line and would need a reset of its own,
    // like the ResetForNewRun calls above.
    MainMenuController::_instance.reset();
    LevelSelection::_instance.reset();
    ModeSelection::_instance.reset();
    ControlSettings::_instance.reset();
    // The last two belong to the engine, and their name starts with a small letter, so a
    // case-sensitive search for ResetForNewRun misses them.
    engine::Application::resetForNewRun();
    engine::LocalNotifications::resetForNewRun();
}

}  // namespace game
