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
// is logged ("NavMesh built: ...") and its time kept in
// LastBuildMilliseconds().
//
// A scene load only gathers the geometry (on the main thread) and leaves
// the build to a worker thread, so a level starts without waiting for it.
// The build spreads over all the process's cores but one, which stays the
// main thread's, and its threads run below the main thread's priority
// (engine/core/Threads.h): the frames meanwhile keep their time.
// The build is joined at its first use: anything that reads the mesh or
// an agent's place on it (HasNavMesh, the NavMesh queries, World(),
// TileCount, an agent's SetDestination, Warp, NextPosition, IsOnNavMesh,
// RemainingDistance) waits for it there. Until then agents and obstacles
// that register are only listed, and the frame step leaves them alone;
// the join places them and cuts the obstacles in, as a build by hand does.
// Where the join falls is decided by the game's own calls, never by how
// fast the worker is, so runs repeat exactly. The "NavMesh built" line is
// written at the join. Main thread only (the worker touches nothing but
// its own copy of the geometry).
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

    // Builds from the marked geometry of the loaded scenes, at once (a
    // build still running is dropped); false (and no mesh) when there is no
    // walkable geometry.
    bool Build();
    // Gathers the geometry now and builds it on a worker thread; the mesh
    // is there from the first use on (see above). What SceneLoaded does.
    void BuildInBackground();
    // Whether a background build has not been joined yet (tests, benches).
    bool BuildPending() const { return pending_ != nullptr; }
    // Drops the mesh (and a background build).
    void Clear();
    bool HasNavMesh() const;
    double LastBuildMilliseconds() const;
    int TileCount() const;
    const NavMeshBuildSettings& Settings() const { return settings_; }

    // Cuts obstacle changes into the mesh and moves agents by dt seconds;
    // FrameBegin does this with the frame's scaled delta time.
    void Update(float dt);

    // The Detour side, with a background build joined first.
    NavWorld& World();

    // Called by the components.
    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);
    // Takes the agent off the crowd (it stays listed); no join.
    void UnplaceAgent(NavMeshAgent* a);
    void AddObstacle(NavMeshObstacle* o);
    void RemoveObstacle(NavMeshObstacle* o);

private:
    struct Job;
    // Waits for a background build and puts its mesh in place (logging and
    // placing as Build does); nothing without one.
    void Join() const;
    // Waits for a background build and throws its result away.
    void DropPending();
    bool Finish(int triangles, int walkableTriangles, bool built) const;

    NavMeshBuildSettings settings_;
    std::unique_ptr<NavWorld> world_;
    mutable std::unique_ptr<Job> pending_;
    bool rebuildPending_ = false;
};

}  // namespace engine
