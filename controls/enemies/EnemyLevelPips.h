#pragma once
// EnemyLevelPips: the colour-blind aid on an enemy. Its colour level (how
// many times it has eaten, EnemyColorCtr) shows as a tint only; with the
// player's colour-blind aid on, that many pips (1 to 4) also float in a
// row above its head: a dark core in a light ring, readable on light and
// dark floors alike. A child object "LevelPips" that it owns; it follows
// the option at each LateUpdate, mid-level too (inactive while off).
// EnemyColorCtr sets the count whenever it shows a colour. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace pellum::levelmaker {

class EnemyLevelPips : public engine::Component {
public:
    static constexpr const char* kChild = "LevelPips";
    static constexpr int kMaxPips = 4;
    static constexpr float kHeight = 1.8f;   // above the enemy's feet
    static constexpr float kSpacing = 0.36f;

    // Adds (or finds) the pips on `enemy`.
    static EnemyLevelPips* On(engine::SceneObject* enemy);
    // Shows `level` pips (clamped to 0..kMaxPips).
    void SetLevel(int level);
    int Level() const { return level_; }
    // How many pips are drawn now (0 while the option is off).
    int Shown() const;

    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Build();
    engine::Ref<engine::SceneObject> row_;
    engine::Ref<engine::SceneObject> pips_[kMaxPips];
    int level_ = 0;
};

}  // namespace pellum::levelmaker
