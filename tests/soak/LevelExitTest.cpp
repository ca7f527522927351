// At an end point she walks out of the level on her own: a turn, 3 units
// along the point's right, a turn, then on along it towards a spot 15 units
// further, until the level changes (in the side view she just stops). That
// walk must stay on the level: over a floor and through no wall, or she
// leaves its bounds (the monkey's girl check). Every level that exists is
// checked: the shipped ones and the test levels. Geometry only, from the
// level's scene in a physics world; the items are not built.
#include "support/EngineHarness.h"

#include "engine/codec/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr float kCenterOffset = 3.f;  // the end point's walk, as the end point control has it
constexpr float kExitOffset = 15.f;
constexpr float kStep = 0.25f;
constexpr float kWaist = 0.5f;      // walls are looked for at this height above the floor
constexpr float kFloorSlack = 0.3f;  // the floor under her may differ from the end point's height by this

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

engine::Vector3 Vec(const engine::JsonValue& v) {
    return {static_cast<float>(v["x"].AsNumber()), static_cast<float>(v["y"].AsNumber()),
            static_cast<float>(v["z"].AsNumber())};
}

std::string Str(engine::Vector3 v) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

struct Level {
    std::string name;
    fs::path root;
};

// Every level of every content root the game and its tests use.
std::vector<Level> AllLevels() {
    const fs::path src = std::getenv("QR_SOURCE");
    std::vector<fs::path> roots = {src / "content", src / "tests/soak/levels", src / "tests/perf/levels"};
    for (auto& e : fs::directory_iterator(src / "tests/walkthroughs"))
        if (fs::is_directory(e.path() / "Scenes")) roots.push_back(e.path());
    std::vector<Level> out;
    for (const fs::path& r : roots) {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(r / "Scenes")) {
            const std::string n = e.path().stem().string();
            if (n.find("Level") != std::string::npos && fs::exists(r / "Resources" / (n + ".json"))) names.push_back(n);
        }
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) out.push_back({n, r});
    }
    return out;
}

// What is wrong with the walk out of the end point at `p` facing `euler`;
// empty when it stays over a floor and meets no wall.
std::string CheckWalk(engine::Vector3 p, engine::Vector3 euler) {
    engine::SceneObject* probe = engine::SceneObject::Create("EndPointProbe");
    probe->GetTransform()->SetPosition(p);
    probe->GetTransform()->SetEulerAngles(euler);
    engine::Vector3 right = probe->GetTransform()->Right();
    engine::SceneObject::DestroyImmediate(probe);
    right.y = 0;
    const float len = std::sqrt(right.x * right.x + right.z * right.z);
    if (len < 1e-4f) return "the end point's right points straight up or down";
    right = right * (1.f / len);
    const float total = kCenterOffset + kExitOffset;
    engine::Vector3 last = p;
    for (float d = kStep; d <= total + 1e-3f; d += kStep) {
        const engine::Vector3 at = p + right * d;
        auto floor = engine::Physics::Raycast(at + engine::Vector3{0, 2, 0}, {0, -1, 0}, 4.f, engine::LayerMask::All(),
                                              engine::QueryTriggerInteraction::Ignore);
        if (!floor || std::fabs(floor->point.y - p.y) > kFloorSlack)
            return "no floor under her at " + Str(at) + ", " + std::to_string(d).substr(0, 4) + " units into the walk";
        const engine::Vector3 from = last + engine::Vector3{0, kWaist, 0};
        auto wall = engine::Physics::Raycast(from, at - last, kStep, engine::LayerMask::All(),
                                             engine::QueryTriggerInteraction::Ignore);
        if (wall)
            return "she walks into " + wall->collider->Owner()->Name() + " at " + Str(wall->point) + ", " +
                   std::to_string(d).substr(0, 4) + " units into the walk";
        last = at;
    }
    return {};
}

TEST(LevelExits, EveryEndPointWalksOutOverTheFloorAndThroughNoWall) {
    const std::vector<Level> levels = AllLevels();
    ASSERT_GE(levels.size(), 10u);
    size_t checked = 0;
    for (const Level& level : levels) {
        SCOPED_TRACE(level.name + " in " + level.root.string());
        auto items = engine::ParseJson(Slurp(level.root / "Resources" / (level.name + ".json")));
        ASSERT_TRUE(items && items.value->IsArray());
        bool sideView = false;
        std::vector<const engine::JsonValue*> ends;
        for (const engine::JsonValue& r : items.value->AsArray()) {
            const std::string type = r["type"].IsString() ? r["type"].AsString() : "";
            if (type == "StartPoint" && r["simpleData"].IsString()) sideView = r["simpleData"].AsString() == "2";
            if (type == "EndPoint" || type == "EndPoint2") ends.push_back(&r);
        }
        if (sideView || ends.empty()) continue;  // in the side view she stops where she is

        testing_support::EngineHarness h;
        engine::RegisterPhysicsTypes();
        engine::PhysicsSystem physics;
        h.engine.AddSystem(&physics);
        h.AddScene(level.name, Slurp(level.root / "Scenes" / (level.name + ".json")));
        ASSERT_NE(engine::SceneManager::LoadScene(level.name), nullptr);
        h.RunFrames(2);
        for (const engine::JsonValue* e : ends) {
            const std::string broken = CheckWalk(Vec((*e)["position"]), Vec((*e)["rotation"]));
            EXPECT_EQ(broken, "") << (*e)["type"].AsString() << " at " << Str(Vec((*e)["position"]));
            ++checked;
        }
        h.engine.RemoveSystem(&physics);
    }
    EXPECT_GT(checked, 5u) << "hardly any end point was checked";
}

}  // namespace
