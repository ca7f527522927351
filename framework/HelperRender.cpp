// Helper rows on the render module: materials, screen scale, particle
// lengths, the quality estimate and screenshots.
#include "framework/Helper.h"

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SystemInfo.h"
#include "engine/widgets/Widget.h"

#include <algorithm>

namespace pellum::common {

namespace {

// The UI root is found by its registered name, so this file needs only the
// widget layer's header, not its library.
engine::Component* FindUIRoot(engine::Transform* t) {
    // The walk starts at t itself and goes upwards, so with nested roots the nearest one wins.
    for (; t; t = t->Parent())
        for (const auto& c : t->Owner()->Components())
            if (c->IsAlive() && c->TypeName() == "engine.UIRoot") return c.get();
    return nullptr;
}

engine::Vector3 DivideByRootScale(const engine::Component* root, engine::Vector3 lossy) {
    engine::Vector3 s = root->GetTransform()->LossyScale();
    // A root axis scaled to zero yields 0 instead of infinity; otherwise 2 over a root scale of
    // 0.5 gives 4.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {div(lossy.x, s.x), div(lossy.y, s.y), div(lossy.z, s.z)};
}

}  // namespace

void Helper::ForEachMaterial(engine::SceneObject* obj,
                             const std::function<void(const std::shared_ptr<engine::Material>&)>& doAction,
                             bool forShared) {
    if (!obj || !doAction) return;
    std::vector<engine::Renderer*> renderers;
    obj->GetComponentsInChildren<engine::Renderer>(renderers, true);
    for (engine::Renderer* r : renderers) {
        // Liveness is tested at each turn, not when the list was gathered, because doAction runs
        // in between.
        if (!r->IsAlive()) continue;
        // The loop runs over a copy of the list, so doAction may replace the renderer's materials
        // without disturbing it.
        std::vector<std::shared_ptr<engine::Material>> mats = forShared ? r->sharedMaterials : r->GetMaterials();
        // Empty material slots are skipped, so doAction never receives null.
        for (const auto& m : mats)
            if (m) doAction(m);
    }
}

engine::Vector3 Helper::ToScreenScale(engine::Transform* transform) {
    if (!transform) return {};
    engine::Component* root = FindUIRoot(transform);
    return root ? DivideByRootScale(root, transform->LossyScale()) : engine::Vector3{};
}

engine::Vector3 Helper::ToScreenScale(engine::Transform* transform, engine::Vector3 lossyScale) {
    if (!transform) return {};
    engine::Component* root = FindUIRoot(transform);
    return root ? DivideByRootScale(root, lossyScale) : engine::Vector3{};
}

engine::Vector3 Helper::ToScreenScale(engine::UIRoot* uiRoot, engine::Vector3 lossyScale) {
    // The caller already has the root here, so no ancestors are searched.
    if (uiRoot) return DivideByRootScale(uiRoot, lossyScale);
    return {};
}

float Helper::ParticleSystemLength(engine::Transform* transform) {
    if (!transform) return 0;
    std::vector<engine::ParticleSystem*> systems;
    // The object's own systems are collected first, then those below each child. Both calls have
    // to append to the list, or earlier finds would be lost.
    transform->Owner()->GetComponents(systems);
    for (engine::Transform* child : transform->Children())
        child->Owner()->GetComponentsInChildren(systems, false);
    float longest = 0;
    for (engine::ParticleSystem* ps : systems) {
        // This test comes before the loop test, so a looping system that emits nothing does not
        // turn the result into -1.
        if (!ps->emissionEnabled) continue;
        if (ps->loop) return -1;
        // Without a rate over time, only the particle lifetime counts: delay 1, lifetime 2 and
        // duration 5 give 3. With a positive rate the longer of the two counts, giving 6.
        float life = ps->emissionRate <= 0 ? ps->startLifetime : std::max(ps->duration, ps->startLifetime);
        longest = std::max(longest, ps->startDelay + life);
    }
    return longest;
}

// Uses the reported fill rate as the score. When that is negative, a score is built from the
// shader level and then multiplied by factors for cores, memory and screen size. For example,
// shader level 30, 4 cores, a memory sum of 1500 and a 1280x720 screen give 2000 * 1.5 * 2 * 1 =
// 6000, which is level 1.
int Helper::CheckQualityLevel() {
    double score = engine::SystemInfo::GraphicsPixelFillrate();
    if (score < 0) {
        const int level = engine::SystemInfo::GraphicsShaderLevel();
        score = level < 11 ? 1000 : level < 21 ? 1300 : level <= 30 ? 2000 : 3000;
        const int cores = engine::SystemInfo::ProcessorCount();
        if (cores <= 1) score *= 0.5;
        else if (cores <= 2) score *= 1;
        else if (cores <= 4) score *= 1.5;
        else score *= 2;
        const int memory = engine::SystemInfo::SystemMemorySize() + engine::SystemInfo::GraphicsMemorySize();
        if (memory <= 256) score *= 0.25;
        else if (memory <= 512) score *= 0.5;
        else if (memory <= 1024) score *= 1;
        else if (memory <= 2048) score *= 2;
        else score *= 3;
        // Widened before multiplying so that the product cannot overflow int.
        const int64_t pixels = static_cast<int64_t>(engine::Screen::Width()) * engine::Screen::Height();
        // More pixels lower the score. The limits include their screen size: 800x480 (384000)
        // still gets 1.25 and 1920x1080 (2073600) still gets 0.75.
        if (pixels < 384001) score *= 1.25;
        else if (pixels <= 921600) score *= 1;
        else if (pixels < 2073601) score *= 0.75;
        else score *= 0.5;
    }
    // Both limits belong to the lower level: exactly 3000 is low and exactly 6000 is normal.
    return score <= 3000 ? 0 : score <= 6000 ? 1 : 2;
}

engine::Routine Helper::ScreenShot(
    std::string filePath, std::string fileName,
    std::function<void(const std::string& path, std::shared_ptr<engine::Texture2D> texture)> callback) {
    // The capture must wait until the frame has been drawn. The strings and callback are taken by
    // value, so they outlive these suspensions.
    co_await engine::EndOfFrame();
    std::shared_ptr<engine::Texture2D> texture = engine::Screenshot::Capture();
    // Puts the PNG encoding and writing in a later frame than the screen read, spreading the cost.
    co_await engine::NextFrame();
    std::string written;
    if (!filePath.empty() && !fileName.empty()) {
        std::string path = filePath + "/" + fileName;
        // A failed write leaves the path empty, and the callback still gets the texture.
        if (engine::Screenshot::WritePng(*texture, path)) written = path;
    }
    if (callback) callback(written, texture);
}

}  // namespace pellum::common
