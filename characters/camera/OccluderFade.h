#pragma once
// OccluderFade: keeps the girl in sight from the follow camera. Each
// LateUpdate it looks from her chest and her head back towards the camera
// (along the camera's view axis); every piece of the level's blocking
// geometry found in the way (a collider, not a trigger, whose nearest
// engine::NavMeshStatic says walkable = false: walls, pillars, furniture)
// fades to `fadedAlpha`, and fades back once it no longer hides her.
// Floors, items and enemies are never touched.
//
// Who is "her": the look-at target of the follow camera on the same object
// (RuntimeGlobalValue_C::FollowCamera), so a camera tour that shows a lever
// clears the view to the lever instead.
//
// Looks: a faded piece draws with its own copy of its material on
// "Transparent/Diffuse" (lit, blended, same colour and texture) with the
// colour's alpha eased over `fadeTime` seconds of real time (it eases
// while the game stands for a lever's tour or the pause menu), in the last
// queue before the transparent ones: drawn after every solid surface, and
// still casting its shadow in the chapters with shadows. Once fully
// back, the piece gets its original shared materials again. Only pieces
// drawn with "Diffuse" are faded; anything else keeps its own look.
// Destroying the component (the camera goes with the level) puts back the
// materials of every piece still alive.
//
// Added by FollowCamera_Overlook on its camera object (once; it outlives
// the swaps of follow components). Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {
class Collider;
class Renderer;
class Transform;
}  // namespace engine

namespace orvane::indiegame {

class OccluderFade : public engine::Component {
public:
    // Heights above the target's origin that must be in sight (her chest
    // and head; she is about 1.2 tall).
    static inline const float kSightHeights[] = {0.6f, 1.0f};

    float fadedAlpha = 0.3f;
    float fadeTime = 0.25f;

    void LateUpdate() override;
    void OnDestroy() override;

    // Pieces faded now or still easing back (for tests and the log).
    int FadingCount() const { return static_cast<int>(pieces_.size()); }

    // Whether a collider belongs to the level's blocking geometry.
    static bool IsBlockingGeometry(const engine::Collider* collider);

private:
    struct Piece {
        engine::Ref<engine::Renderer> renderer;
        std::vector<std::shared_ptr<engine::Material>> original;
        std::vector<std::shared_ptr<engine::Material>> faded;
        std::vector<float> baseAlpha;
        float alpha = 1;  // fraction of the piece's own opacity shown
        bool hiding = false;
    };

    engine::Transform* Target() const;
    void MarkHiding(engine::Renderer* r);
    static void Restore(Piece& p);

    std::vector<Piece> pieces_;
};

}  // namespace orvane::indiegame
