#pragma once
// Private to the navigation module (included by its .cpp files only): the
// Recast/Detour side of NavigationSystem.
#include "engine/math/Vector.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

// Level triangles in world space, with a Recast area per triangle.
struct NavGeometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    int walkableTris = 0;
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, unsigned char area);
};

// Collects the marked colliders of the loaded scenes (NavMeshStatic.h).
void CollectNavGeometry(NavGeometry& g, const NavMeshBuildSettings& s);

// Tile layers are stored as they are: no compression library is needed.
struct CopyCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, bufferSize);
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, compressedSize);
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Walkable polygons become area 0 with flag bit 0, so area masks are poly
// flag masks.
struct AreaFlags : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

// What one build makes, owned by nobody until a NavWorld adopts it.
struct NavParts {
    dtNavMesh* navMesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtTileCache* tileCache = nullptr;
    dtCrowd* crowd = nullptr;
    int tiles = 0;
    double buildMs = 0;
    std::string error;  // why the build failed, for the log (empty: nothing to say)
    void Free();
};

// Builds the tile cache, mesh, query and crowd from `g`; false without
// walkable tiles. Touches nothing but its arguments and writes no log, so
// it may run on any thread. The tile cache keeps the three helpers (which
// are stateless and may be shared): they must outlive the parts.
// More threads than this gain nothing on the game's levels (a few dozen tiles).
inline constexpr int kMaxBuildThreads = 8;

// Tiles are rasterised on `threads` threads, the caller's among them; with
// `background` the helper threads yield to the main thread's frames
// (engine/core/Threads.h). Any thread count gives the same mesh.
bool BuildNavParts(const NavGeometry& g, const NavMeshBuildSettings& s, CopyCompressor* compressor,
                   dtTileCacheAlloc* alloc, AreaFlags* areaFlags, NavParts& out, int threads, bool background);

// The world owns the parts it has adopted (its NavParts base).
struct NavWorld : NavParts {
    explicit NavWorld(const NavMeshBuildSettings& s) : settings(s) {}
    ~NavWorld() { Free(); }

    NavMeshBuildSettings settings;
    CopyCompressor compressor;
    dtTileCacheAlloc alloc;
    AreaFlags areaFlags;

    std::vector<NavMeshAgent*> agents;
    std::vector<NavMeshObstacle*> obstacles;
    std::vector<int> filterMasks;  // crowd query filter slot -> area mask
    bool warnedObstacles = false;

    bool Ready() const { return navMesh && query && crowd; }
    void Free();
    // Builds the tile cache, mesh, query and crowd; false without walkable
    // tiles (a failure worth it is logged).
    bool Build(const NavGeometry& g);
    // Frees the current mesh and takes over `p` (left empty); p's tile
    // cache must have been made with this world's helpers.
    void Adopt(NavParts& p);

    // Agents.
    int FilterSlot(int areaMask);
    dtCrowdAgentParams ParamsOf(const NavMeshAgent& a);
    bool Place(NavMeshAgent& a, const Vector3* at = nullptr);
    void Unplace(NavMeshAgent& a);
    void RequestMove(NavMeshAgent& a);
    void UpdateAgents(float dt);
    float RemainingDistance(const NavMeshAgent& a) const;

    // Obstacles.
    void SyncObstacles();
    void DropObstacleRefs();

    // Queries.
    bool Nearest(Vector3 p, Vector3 halfExtents, int areaMask, dtPolyRef& ref, Vector3& onMesh) const;
};

inline void FilterFor(int areaMask, dtQueryFilter& f) {
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
}

}  // namespace engine
