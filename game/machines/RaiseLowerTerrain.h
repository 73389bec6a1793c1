#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/component/Component.h"
#include "engine/io/Prefab.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Image.h"

namespace game {

// The excavator's digging edge: on the scoop cutter, the part of the bucket that is switched on
// inside a dig area. Each time it strikes the ground (a body tagged "Terrain") it lowers a square
// patch of the terrain under the contact, paints the dug soil there, throws up a puff of sand and
// moves the dig bar on; the last strike of the dig completes the level, or switches on what comes
// next (a closing shot) when the level ends that way. The terrain it changed is
// put back as it found it when the game quits.
//
// Heights are the terrain's normalised heights (0 its base, 1 its full height).
class RaiseLowerTerrain : public engine::Component {
  public:
    bool TestWithMouse = false;  // desktop tool: left click raises, right click lowers
    engine::Ref<engine::Terrain> myTerrain;
    int SmoothArea = 0;  // rings that blend a patch into the ground around it
    std::shared_ptr<engine::Prefab> sandParticles;
    std::shared_ptr<engine::AudioClip> clip;
    engine::Ref<engine::Image> progressBar;  // its parent is the bar's panel
    int DeformationTextureNum = 1;           // layer the test tool's raise paints
    // What one strike does, and how many strikes dig the pond.
    int strikeSamples = 50;      // side of the lowered patch, in height samples (+1)
    float strikeDepth = 0.01f;   // normalised height taken off by one strike
    float paintDiameter = 20.f;  // metres of dug soil painted round the strike
    int strikesToFinish = 20;
    // What the finishing strike hands over to: a level with a closing shot switches that on and
    // leaves the completing to it, so the end is seen before the dialog covers it.
    engine::Ref<engine::SceneObject> nextObjective;
    bool completeLevelOnDig = true;

    // Read from the terrain when digging starts.
    int xResolution = 0;
    int zResolution = 0;
    int alphaMapWidth = 0;
    int alphaMapHeight = 0;
    int numOfAlphaLayers = 0;
    int areaDepth = 0;  // strikes so far

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onApplicationQuit() override;

    // Puts back the heights and paint the terrain had when digging started.
    void ResetTerrain();
    void raiselowerTerrainArea(glm::vec3 point, int lenx, int lenz, int smooth, float incdec);
    void TextureDeformation(glm::vec3 pos, float craterSizeInMeters, int textureIDnum);

    static glm::vec3 GetNormalizedPositionRelativeToTerrain(glm::vec3 pos,
                                                            engine::Terrain& terrain);
    static glm::vec3 GetRelativeTerrainPositionFromPos(glm::vec3 pos, engine::Terrain& terrain,
                                                       int mapWidth, int mapHeight);

    static void describe(engine::ClassBuilder<RaiseLowerTerrain>& c);

  private:
    void backUp();
    void strike(glm::vec3 point);
    void finishDig();
    void showProgress();
    void puffSand();
    bool clearOfGround() const;
    void useTestTool();
    bool pointedAt(int button, glm::vec3& hit) const;

    bool biting_ = false;  // in the ground since the last strike
    bool backedUp_ = false;
    bool dug_ = false;  // the finishing strike has handed over
    std::vector<float> heightMapBackup_;
    std::vector<float> alphaMapBackup_;
};

}  // namespace game
