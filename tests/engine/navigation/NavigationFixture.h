/*
 * Builds small levels as scene JSON and runs them through a real engine, so that tests can ask for
 * paths on a mesh made the usual way. LevelJson puts the level together from BoxNode strings, and
 * LoadLevel hands it to the harness, loads it and waits for the mesh. The engine and the
 * navigation system live as long as one test, and the system is registered with the engine for
 * that time. Obstacle and Agent add moving parts to the loaded level; their effect is looked at
 * after frames have been run.
 */
#pragma once
// A fresh engine with a navigation system, and level scenes made of box
// colliders: a 20 x 20 floor, optionally split by a wall along x = 0 with
// a gap of `gap` units around z = 0.
#include "support/EngineHarness.h"

#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshStatic.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace nav_test {

using namespace engine;

inline std::string BoxNode(const std::string& name, Vector3 pos, Vector3 size) {
    std::ostringstream s;
    s << R"({"name":")" << name << R"(","position":[)" << pos.x << "," << pos.y << "," << pos.z
      << R"(],"components":[{"type":"engine.BoxCollider","size":[)" << size.x << "," << size.y << "," << size.z << "]}]}";
    return s.str();
}

// gap <= 0: no wall.
inline std::string LevelJson(float gap) {
    std::string walls;
    if (gap > 0) {
        // For a gap of 3, half is 1.5 and len 8.5. The north piece is then centred at 5.75 and
        // runs from 1.5 to 10, exactly to the floor's edge.
        float half = gap / 2, len = 10 - half;
        // The walls hang below "Geometry", which is marked walkable, so they need a nearer mark of
        // their own to block. The text starts with a comma because it follows the floor in the
        // same child list.
        walls = R"(,{"name":"Walls","components":[{"type":"engine.NavMeshStatic","walkable":false}],"children":[)" +
                BoxNode("North", {0, 1, half + len / 2}, {0.4f, 2, len}) + "," +
                BoxNode("South", {0, 1, -half - len / 2}, {0.4f, 2, len}) + "]}";
    }
    // The floor is 1 thick and centred at -0.5, which puts its surface at y = 0.
    return R"({"name":"Level","roots":[{"name":"Geometry","components":[{"type":"engine.NavMeshStatic"}],"children":[)" +
           BoxNode("Floor", {0, -0.5f, 0}, {20, 1, 20}) + walls + "]}]}";
}

class NavigationTest : public ::testing::Test {
protected:
    NavigationTest() {
        // The level JSON names components by type, so the types must be known before a scene is
        // loaded.
        RegisterPhysicsTypes();
        RegisterNavigationTypes();
        h.engine.AddSystem(&nav);
    }
    // Members are destroyed in reverse order, nav before h, so the engine has to let go of the
    // system here, while both still exist.
    ~NavigationTest() override { h.engine.RemoveSystem(&nav); }

    void LoadLevel(float gap) {
        h.AddScene("Level", LevelJson(gap));
        ASSERT_TRUE(h.engine.LoadScene("Level", LoadSceneMode::Single));
        // A failed ASSERT leaves only this method; the test itself goes on.
        ASSERT_TRUE(nav.HasNavMesh());
    }
    static NavMeshPath Path(Vector3 from, Vector3 to, int mask = 1) {
        NavMeshPath p;
        // The result is dropped; callers judge by the status, which is PathInvalid when no path
        // was found.
        NavMesh::CalculatePath(from, to, mask, p);
        return p;
    }
    // Whether some corner of the path goes through the gap in the wall.
    static bool ThroughGap(const NavMeshPath& p, float halfGap) {
        for (size_t i = 1; i < p.corners.size(); ++i) {
            Vector3 a = p.corners[i - 1], b = p.corners[i];
            // Only the first segment that changes sides of x = 0 is judged. From (-5, 6) to (5,
            // -2) t is 0.5 and z is 2, outside a half gap of 1.5. The signs differ, so the divisor
            // is not zero. A path that stays on one side gives false.
            if ((a.x < 0) != (b.x < 0)) {
                float t = -a.x / (b.x - a.x);
                float z = a.z + (b.z - a.z) * t;
                return std::fabs(z) < halfGap;
            }
        }
        return false;
    }
    NavMeshObstacle* Obstacle(Vector3 pos, Vector3 size) {
        SceneObject* o = SceneObject::Create("Obstacle");
        o->GetTransform()->SetPosition(pos);
        auto* ob = o->AddComponent<NavMeshObstacle>();
        ob->size = size;
        ob->carving = true;
        return ob;
    }
    NavMeshAgent* Agent(Vector3 pos, float speed = 2) {
        SceneObject* o = SceneObject::Create("Enemy");
        o->GetTransform()->SetPosition(pos);
        auto* a = o->AddComponent<NavMeshAgent>();
        a->speed = speed;
        // High enough that the speed, not the run-up to it, decides how far the agent gets.
        a->acceleration = 999999;
        a->angularSpeed = 180;
        a->radius = 0.2f;
        a->height = 0.8f;
        return a;
    }

    testing_support::EngineHarness h;
    NavigationSystem nav;
};

}  // namespace nav_test
