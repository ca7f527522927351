/*
 * Scatters invisible anchor points over the player and selected level items, then joins random
 * pairs of those near the player with lines. PlaceRoutine fills surfaceList, Update decides when
 * to pick again, PickLines turns the list into points, and OnPostRender draws whatever points
 * holds at that moment. The indexes in usedIndexes refer to positions in surfaceList, so the two
 * must change together.
 */
#include "effects/DrawLineEffect.h"

#include "game/PlayerSettings.h"

#include "game/GameSetting.h"
#include "game/RuntimeGlobalValue_C.h"
#include "game/InteractItemType.h"
#include "levelmaker/ScenceInteractItem.h"
#include "levelmaker/ScenceInteractObjectManager.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <string>

namespace orvane::indiegame {

using pellum::levelmaker::InteractItemType;

namespace {

const std::vector<InteractItemType>& LinedTypes() {
    static const std::vector<InteractItemType> types = {
        InteractItemType::Body,           InteractItemType::Body2,
        InteractItemType::Enemy,          InteractItemType::Enemy_Aoe,
        InteractItemType::Enemy_Invisible, InteractItemType::BodySwitch,
        InteractItemType::ColorBoxSwitch, InteractItemType::WallSwitch,
        InteractItemType::SlatesSwitch,   InteractItemType::Eye,
        InteractItemType::EyeClosed,      InteractItemType::ColorBox,
        InteractItemType::MusicBody_Gu,   InteractItemType::MusicBody_SanJiaoTie,
        InteractItemType::MusicBody_ShuiQin, InteractItemType::MusicBody_YuanHao,
    };
    return types;
}

// Looks at direct children and not deeper, so an item nested under another keeps its own "surface"
// points apart from its parent's.
engine::Transform* DirectChild(engine::Transform* parent, const std::string& name) {
    for (int i = 0; i < parent->ChildCount(); ++i) {
        engine::Transform* c = parent->GetChild(i);
        if (c->Owner()->Name() == name) return c;
    }
    return nullptr;
}

}  // namespace

void DrawLineEffect::Start() {
    lineMaterial = engine::Material::Create("Particles/Alpha Blended");
    lineMaterial->dontSave = true;
    StartRoutine(PlaceRoutine(), "DrawLineEffectPlace");
}

// The second pass also moves the points made by the first, because PlaceOn finds them again by
// name.
engine::Routine DrawLineEffect::PlaceRoutine() {
    co_await engine::NextFrame();
    PlaceSurfaces();
    co_await engine::WaitForSeconds(2.f);
    PlaceSurfaces();
}

void DrawLineEffect::PlaceSurfaces() {
    if (engine::SceneObject* player = pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj.Get()) PlaceOn(player);
    auto* manager = pellum::levelmaker::ScenceInteractObjectManager::Instance();
    if (!manager) return;
    for (pellum::levelmaker::ScenceInteractItem* item : manager->GetItemsByType(LinedTypes())) PlaceOn(item->Owner());
}

void DrawLineEffect::PlaceOn(engine::SceneObject* obj) {
    auto* collider = obj->GetComponent<engine::Collider>();
    if (!collider) return;
    // This is a local copy, so widening or narrowing it leaves the collider alone. With a radius
    // of 0.5 the points spread 0.5 either side of the centre in x and z, while y keeps the
    // collider's own height.
    engine::Bounds b = collider->WorldBounds();
    const float radius = GameSetting::Instance().drawLineRadius;
    b.extents.x = radius;
    b.extents.z = radius;
    const engine::Vector3 lo = b.Min(), hi = b.Max();
    for (int i = 0; i < kSurfacesPerObject; ++i) {
        const std::string name = "surface" + std::to_string(i);
        // Only a newly made child is added to surfaceList; adding a found one again would list the
        // same point twice and make it likelier to be drawn.
        engine::Transform* t = DirectChild(obj->GetTransform(), name);
        if (!t) {
            engine::SceneObject* s = engine::SceneObject::Create(name);
            t = s->GetTransform();
            t->SetParent(obj->GetTransform(), false);
            surfaceList.emplace_back(t);
        }
        t->SetPosition({random_.Range(lo.x, hi.x), random_.Range(lo.y, hi.y),
                        random_.Range(lo.z, hi.z)});
    }
}

void DrawLineEffect::Update() {
    engine::SceneObject* player = pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj.Get();
    if (!player) return;
    ++count;
    // The cast drops the fraction, so 2.7 gives every second frame, and the lower bound of 1 keeps
    // the modulo below from dividing by zero.
    const int interval = std::max(1, static_cast<int>(GameSetting::Instance().drawLineInterval));
    if (count % interval != 0) return;
    const engine::Vector3 at = player->GetTransform()->Position();
    // Reduced motion: the lines hold still while the same surfaces are near.
    if (PlayerSettings::Current().reducedMotion && !points.empty() && NearIndexes(at) == usedIndexes) return;
    random_.Seed(static_cast<int64_t>(engine::Clock::UtcNow() * 1000.0));
    PickLines(at);
}

// Skips points whose object is gone and counts a distance of exactly 20 as near. The result is in
// ascending order, so Update can compare two results directly as sets.
std::vector<int> DrawLineEffect::NearIndexes(engine::Vector3 playerPos) const {
    std::vector<int> out;
    for (size_t i = 0; i < surfaceList.size(); ++i)
        if (surfaceList[i] && engine::Vector3::Distance(surfaceList[i]->Position(), playerPos) <= kNearPlayer)
            out.push_back(static_cast<int>(i));
    return out;
}

void DrawLineEffect::PickLines(engine::Vector3 playerPos) {
    // Surfaces of recycled items are gone; drop them.
    surfaceList.erase(std::remove_if(surfaceList.begin(), surfaceList.end(), [](const auto& r) { return !r; }),
                      surfaceList.end());
    // Must come after the erase, which shifts positions in the list. It also leaves only live
    // references for the loop below to follow.
    usedIndexes = NearIndexes(playerPos);
    points.clear();
    const int n = static_cast<int>(usedIndexes.size());
    // Ten near points give ten draws, so at most ten lines and twenty entries in points. Both ends
    // may be the same surface; its distance of 0 then fails the length test and the draw is not
    // repeated.
    for (int k = 0; k < n; ++k) {
        engine::Vector3 a = surfaceList[usedIndexes[random_.Next(0, n)]]->Position();
        engine::Vector3 b = surfaceList[usedIndexes[random_.Next(0, n)]]->Position();
        if (engine::Vector3::Distance(a, b) > kMinLineLength) {
            points.push_back(a);
            points.push_back(b);
        }
    }
}

void DrawLineEffect::OnPostRender(engine::Camera& camera) {
    // The material does not exist until Start has run, and points stays empty until the first
    // successful pick.
    if (!lineMaterial || points.empty()) return;
    engine::Graphics::DrawLines(points, *lineMaterial, engine::Color::Black());
}

}  // namespace orvane::indiegame
