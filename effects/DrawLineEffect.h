#pragma once
// DrawLineEffect: the line-drawing look of the chapter-5 levels, added to
// the follow camera's object by FollowCamera_Overlook. Black lines flicker
// between random "surface" points on the girl and on the level's bodies,
// enemies, switches, eyes, colour boxes and music bodies.
//
// Start: makes lineMaterial from "Particles/Alpha Blended" (kept out of
// saving), waits a frame, places the surface points, waits 2 s of game time
// and places them again (catching items built meanwhile).
// Placing: for the local player (RuntimeGlobalValue_C::CharacterBaseNodeObj)
// and each item of the kinds above that has a collider on its object, the
// collider's world bounds with the x and z extents set to
// GameSetting::drawLineRadius hold five children "surface0".."surface4" at
// random points. An object that already carries them has them moved, not
// duplicated.
// Each frame with a local player: `count` goes up; every
// GameSetting::drawLineInterval frames (at least 1) the effect's own random
// generator is reseeded from the clock (the shared one stays untouched, so
// seeded runs repeat), `usedIndexes` becomes the surface
// points within 20 units of the player, and `points` is rebuilt: as many
// draws as there are such points, each a random pair kept when more than
// 2 units apart. With the player's reduced-motion option the lines are
// picked again only when the set of near surface points changes (no
// flicker while she stands or walks among the same ones). After the camera draws, `points` (pairs of world
// positions) are drawn as black lines. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class SceneObject;
}  // namespace engine

namespace orvane::indiegame {

class DrawLineEffect : public engine::Component, public engine::PostRenderHook {
public:
    static constexpr int kSurfacesPerObject = 5;
    static constexpr float kNearPlayer = 20.f;
    static constexpr float kMinLineLength = 2.f;

    // Line end points, two per line.
    std::vector<engine::Vector3> points;
    // Indexes into surfaceList of the points near the player.
    std::vector<int> usedIndexes;
    std::vector<engine::Ref<engine::Transform>> surfaceList;
    std::shared_ptr<engine::Material> lineMaterial;
    int count = 0;

    void Start() override;
    void Update() override;
    void OnPostRender(engine::Camera& camera) override;

    // One placing pass (see above).
    void PlaceSurfaces();

private:
    engine::Routine PlaceRoutine();
    void PlaceOn(engine::SceneObject* obj);
    void PickLines(engine::Vector3 playerPos);
    // The surface points within kNearPlayer of the player, in list order.
    std::vector<int> NearIndexes(engine::Vector3 playerPos) const;
    engine::SeededRandom random_;
};

}  // namespace orvane::indiegame
