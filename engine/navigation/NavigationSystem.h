#pragma once
// The navigation mesh, its carving obstacles and its agents: one per engine,
// created by the app (and each test) and added to the engine like the
// physics system; components find it through Current().
//
// The mesh is built (Recast, into a DetourTileCache) when a scene holding a
// NavMeshStatic is loaded, from the marked geometry of every loaded scene
// (NavMeshStatic.h), and rebuilt from what remains when such a scene is
// unloaded. Build() builds it by hand. Each frame, at its start, obstacle
// changes are cut into the mesh and agents move (DetourCrowd). The build
// time is logged ("NavMesh built: ...") and kept in LastBuildMilliseconds().
// Main thread only.
#include "engine/core/Engine.h"

#include <memory>

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
struct NavWorld;

// Sizes of the mesh. Agents of any radius use the same mesh, built for
// agentRadius (the game's agents are 0.2 wide and 0.8 tall).
struct NavMeshBuildSettings {
    float agentRadius = 0.2f;
    float agentHeight = 0.8f;
    float agentMaxClimb = 0.3f;   // highest step, units
    float agentMaxSlope = 45.f;   // degrees
    float cellSize = 0.1f;        // horizontal resolution, units
    float cellHeight = 0.05f;     // vertical resolution, units
    int tileSize = 48;            // cells per tile side
};

class NavigationSystem final : public EngineSystem {
public:
    explicit NavigationSystem(NavMeshBuildSettings settings = {});
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    static NavigationSystem* Current();

    void FrameBegin() override;
    void SceneLoaded(Scene* scene) override;
    void SceneUnloading(Scene* scene) override;
    void ComponentDestroying(Component* c) override;

    // Builds from the marked geometry of the loaded scenes; false (and no
    // mesh) when there is no walkable geometry.
    bool Build();
    void Clear();
    bool HasNavMesh() const;
    double LastBuildMilliseconds() const;
    int TileCount() const;
    const NavMeshBuildSettings& Settings() const { return settings_; }

    // Cuts obstacle changes into the mesh and moves agents by dt seconds;
    // FrameBegin does this with the frame's scaled delta time.
    void Update(float dt);

    NavWorld& World() { return *world_; }

    // Called by the components.
    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);
    void AddObstacle(NavMeshObstacle* o);
    void RemoveObstacle(NavMeshObstacle* o);

private:
    NavMeshBuildSettings settings_;
    std::unique_ptr<NavWorld> world_;
    bool rebuildPending_ = false;
};

}  // namespace engine
