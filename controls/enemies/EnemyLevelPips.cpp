/*
 * Shows an enemy's level as a row of small balls above it. SetLevel stores the count, builds the
 * row on first use and switches the single pips, while LateUpdate alone decides whether the whole
 * row is visible. The two stay separate so that the player's option can change at any time without
 * the level being set again.
 */
#include "controls/enemies/EnemyLevelPips.h"

#include "game/PlayerSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <string>

namespace pellum::levelmaker {

namespace {

engine::SceneObject* Ball(const std::string& name, engine::Transform* parent, engine::Vector3 at, float size,
                          engine::Color colour) {
    engine::SceneObject* o = engine::SceneObject::Create(name);
    o->GetTransform()->SetParent(parent, false);
    o->GetTransform()->SetLocalPosition(at);
    o->GetTransform()->SetLocalScale({size, size, size});
    o->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Find("Sphere");
    auto mat = engine::Material::Create("Unlit/Color");
    mat->SetColor("_Color", colour);
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    return o;
}

bool Wanted() { return orvane::indiegame::PlayerSettings::Current().colourBlindAid; }

}  // namespace

// Reuses a component already there, so repeated calls do not stack several rows on one enemy.
EnemyLevelPips* EnemyLevelPips::On(engine::SceneObject* enemy) {
    if (!enemy) return nullptr;
    auto* p = enemy->GetComponent<EnemyLevelPips>();
    return p ? p : enemy->AddComponent<EnemyLevelPips>();
}

void EnemyLevelPips::Build() {
    engine::SceneObject* row = engine::SceneObject::Create(kChild);
    row->GetTransform()->SetParent(GetTransform(), false);
    row->GetTransform()->SetLocalPosition({0, kHeight, 0});
    for (int i = 0; i < kMaxPips; ++i) {
        // Centres the row on the enemy: with 4 pips and 0.36 spacing, x runs -0.54, -0.18, 0.18,
        // 0.54.
        const float x = (static_cast<float>(i) - (kMaxPips - 1) * 0.5f) * kSpacing;
        // The core is a child of the ring and inherits its 0.32 scale: its 0.3 offset becomes
        // 0.096 and its 0.55 size 0.176 in the row's units.
        engine::SceneObject* ring = Ball("Pip" + std::to_string(i + 1), row->GetTransform(), {x, 0, 0}, 0.32f,
                                         {0.97f, 0.95f, 0.88f, 1});
        // The core sits a little higher, so from above it shows inside the ring.
        Ball("Core", ring->GetTransform(), {0, 0.3f, 0}, 0.55f, {0.1f, 0.1f, 0.13f, 1});
        pips_[i] = ring;
    }
    // Starts hidden; the next LateUpdate turns it on if the option asks for it.
    row->SetActive(false);
    row_ = row;
}

void EnemyLevelPips::SetLevel(int level) {
    level_ = std::clamp(level, 0, kMaxPips);
    if (!row_) Build();
    for (int i = 0; i < kMaxPips; ++i)
        if (engine::SceneObject* p = pips_[i].Get()) p->SetActive(i < level_);
}

int EnemyLevelPips::Shown() const { return row_ && row_->ActiveSelf() ? level_ : 0; }

void EnemyLevelPips::LateUpdate() {
    engine::SceneObject* row = row_.Get();
    if (!row) return;
    const bool wanted = Wanted() && level_ > 0;
    if (row->ActiveSelf() != wanted) row->SetActive(wanted);
}

void EnemyLevelPips::OnDestroy() {
    // The row is an object of its own under the enemy, so removing just this component would leave
    // it floating there.
    if (engine::SceneObject* o = row_.Get()) engine::SceneObject::Destroy(o);
    row_.Reset();
}

}  // namespace pellum::levelmaker
