// Navigation mesh building: marked colliders -> Recast heightfield layers,
// tile by tile -> DetourTileCache -> Detour mesh, query and crowd.
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Threads.h"
#include "engine/navigation/NavMeshStatic.h"
#include "engine/navigation/NavWorld.h"
#include "engine/physics/Physics.h"

#include <atomic>
#include <thread>
#include <utility>

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <utility>
#include <chrono>
#include <cmath>
#include <memory>

namespace engine {

// --------------------------------------------------------------- geometry

void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, unsigned char area) {
    // Vertices are not shared: each triangle brings three of its own. With 18 floats stored, base
    // is 6 and the new triangle is 6, 7, 8. One area goes in per index triple, so areas[i] belongs
    // to tris[3 * i].
    int base = static_cast<int>(verts.size() / 3);
    for (Vector3 v : {a, b, c}) verts.insert(verts.end(), {v.x, v.y, v.z});
    tris.insert(tris.end(), {base, base + 1, base + 2});
    areas.push_back(area);
    // BuildNavParts gives up at once while this count is 0, before it rasterises anything.
    if (area != RC_NULL_AREA) ++walkableTris;
}

namespace {

// Climbs from the collider's own object towards the root and takes the first enabled mark, so a
// nearer mark overrides one higher up. A disabled mark is passed over and the climb goes on.
const NavMeshStatic* MarkOf(const Collider* c) {
    for (const Transform* t = c->GetTransform(); t; t = t->Parent())
        if (auto* m = t->Owner()->GetComponent<NavMeshStatic>(); m && m->Enabled()) return m;
    return nullptr;
}

// A triangle is walked on from its front, the side the renderer draws:
// clockwise seen from the front, so (b - a) x (c - a) points out of it.
unsigned char AreaOf(Vector3 a, Vector3 b, Vector3 c, bool walkable, float cosSlope) {
    // A blocking triangle is still added, with the null area: it becomes solid in the heightfield
    // but cannot be walked on.
    if (!walkable) return RC_NULL_AREA;
    // The y of a unit normal is the cosine of the slope. A level floor gives 1 and passes, a wall
    // gives 0 and a ceiling -1, and both fail.
    Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
    return n.y >= cosSlope ? RC_WALKABLE_AREA : RC_NULL_AREA;
}

// Only the outside of a box is walked on (its top), never its inside.
void AddBox(NavGeometry& g, const Vector3 corner[8], bool walkable, float cosSlope) {
    // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // Halfway between opposite corners, so it is the centre of a turned box too.
    Vector3 mid = (corner[0] + corner[7]) * 0.5f;
    for (auto& f : faces) {
        const Vector3 &a = corner[f[0]], &b = corner[f[1]], &c = corner[f[2]], &d = corner[f[3]];
        Vector3 out = (a + c) * 0.5f - mid;
        // The winding in the table is not relied on, since a mirroring scale would flip it. Each
        // face is tested against the direction away from the centre and turned if it points
        // inwards. For the top of an unscaled box (2, 3, 7, 6) the cross product points down and
        // `out` up, so the dot product is negative and the swapped order gives a normal of y = 1.
        bool front = Vector3::Dot(Vector3::Cross(b - a, c - a), out) >= 0;
        if (front) {
            g.AddTriangle(a, b, c, AreaOf(a, b, c, walkable, cosSlope));
            g.AddTriangle(a, c, d, AreaOf(a, c, d, walkable, cosSlope));
        } else {
            g.AddTriangle(a, c, b, AreaOf(a, c, b, walkable, cosSlope));
            g.AddTriangle(a, d, c, AreaOf(a, d, c, walkable, cosSlope));
        }
    }
}

}  // namespace

void CollectNavGeometry(NavGeometry& g, const NavMeshBuildSettings& s) {
    Engine* e = Engine::Current();
    if (!e) return;
    // The clamp to 89 degrees keeps the cosine above 0, so an upright wall never counts as
    // walkable, whatever the setting.
    const float cosSlope = std::cos(std::clamp(s.agentMaxSlope, 0.f, 89.f) * kDeg2Rad);
    std::vector<SceneObject*> objects;
    e->CollectObjects(objects, false);
    for (SceneObject* o : objects) {
        for (auto& comp : o->Components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            // Character controllers are colliders too, but they move about; baked in, they would
            // leave their shape in the mesh where they happened to stand.
            if (!c || !c->IsAlive() || !c->Enabled() || c->isTrigger || dynamic_cast<CharacterController*>(c)) continue;
            const NavMeshStatic* mark = MarkOf(c);
            // A collider without a mark adds nothing at all: it is neither walked on nor does it
            // block.
            if (!mark) continue;
            const Transform* t = o->GetTransform();
            if (auto* box = dynamic_cast<BoxCollider*>(c)) {
                Vector3 corner[8];
                for (int i = 0; i < 8; ++i) {
                    // The bits of i choose the signs: i = 5 is +x, -y, +z, the corner order AddBox
                    // expects. Transforming the corners one by one keeps the box's rotation.
                    Vector3 local = box->center + Vector3::Scale(box->size, {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                                                             (i & 4) ? 0.5f : -0.5f});
                    corner[i] = t->TransformPoint(local);
                }
                AddBox(g, corner, mark->walkable, cosSlope);
            } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
                const int nv = static_cast<int>(mesh->vertices.size());
                std::vector<Vector3> world(nv);
                for (int i = 0; i < nv; ++i) world[i] = t->TransformPoint(mesh->vertices[i]);
                // The bound i + 2 drops an incomplete triple at the end: with 7 indices, two
                // triangles are read and the last index is ignored.
                for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
                    int a = mesh->triangles[i], b = mesh->triangles[i + 1], d = mesh->triangles[i + 2];
                    // One index out of range skips just that triangle; the rest of the mesh is
                    // still used.
                    if (a < 0 || b < 0 || d < 0 || a >= nv || b >= nv || d >= nv) continue;
                    g.AddTriangle(world[a], world[b], world[d], AreaOf(world[a], world[b], world[d], mark->walkable, cosSlope));
                }
            } else {
                // These bounds are already in world space, so the corners are not transformed
                // again.
                Bounds b = c->WorldBounds();
                Vector3 mn = b.Min(), mx = b.Max(), corner[8];
                for (int i = 0; i < 8; ++i)
                    corner[i] = {(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
                AddBox(g, corner, mark->walkable, cosSlope);
            }
        }
    }
}

void AreaFlags::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) {
        // The renaming must come before the flags are set: the tile cache's walkable value is 63,
        // and 63 & 15 would set bit 15 instead of bit 0.
        if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = NavMesh::kWalkableArea;
        // Query filters test these flags, and a polygon without any would match no filter. The &
        // 15 keeps the shift within the 16 flag bits.
        polyFlags[i] = static_cast<unsigned short>(1u << (polyAreas[i] & 15));
    }
}

// ------------------------------------------------------------------- build

namespace {

// Layers beyond this number in one tile are left out of the mesh by Tile.
constexpr int kMaxLayersPerTile = 16;
constexpr int kMaxObstacles = 256;
constexpr int kMaxAgents = 128;
constexpr float kMaxAgentRadius = 1.f;

// The blobs are plain pointers without a destructor: each must be handed to the tile cache or
// given to dtFree.
struct TileLayers {
    std::vector<std::pair<unsigned char*, int>> data;  // dtAlloc'd layer blobs
};

// Holds what all tiles share. BuildNavParts fills cfg and the bounds before the first Tile call;
// after that the threads only read it. It refers to the geometry without copying it, so the
// geometry must outlive it.
struct Rasterizer {
    const NavGeometry& g;
    rcConfig cfg{};
    float gbmin[3], gbmax[3];
    std::vector<float> triMinX, triMaxX, triMinZ, triMaxZ;
    CopyCompressor* comp;  // stateless: tiles may share it

    // Works out each triangle's x and z extent once, so that a tile can reject a triangle with
    // four comparisons instead of going through its vertices again.
    Rasterizer(const NavGeometry& geo, CopyCompressor* c) : g(geo), comp(c) {
        const int nt = static_cast<int>(g.tris.size() / 3);
        triMinX.resize(nt);
        triMaxX.resize(nt);
        triMinZ.resize(nt);
        triMaxZ.resize(nt);
        for (int i = 0; i < nt; ++i) {
            float mnx = 1e30f, mxx = -1e30f, mnz = 1e30f, mxz = -1e30f;
            for (int k = 0; k < 3; ++k) {
                const float* v = &g.verts[3 * g.tris[3 * i + k]];
                mnx = std::min(mnx, v[0]);
                mxx = std::max(mxx, v[0]);
                mnz = std::min(mnz, v[2]);
                mxz = std::max(mxz, v[2]);
            }
            triMinX[i] = mnx;
            triMaxX[i] = mxx;
            triMinZ[i] = mnz;
            triMaxZ[i] = mxz;
        }
    }

    // One tile's layers; tiles are independent, so any thread may build one
    // (each with its own context).
    bool Tile(int tx, int ty, TileLayers& out) {
        rcContext ctx(false);
        rcConfig tc = cfg;
        const float tcs = cfg.tileSize * cfg.cs;
        // The tile is widened by the border on every side so that erosion near its edge sees the
        // geometry next door. With 64 cells of 0.25 and a border of 5, tile 1 spans 16 to 32 from
        // the origin but rasterises 14.75 to 33.25.
        tc.bmin[0] = gbmin[0] + tx * tcs - cfg.borderSize * cfg.cs;
        tc.bmin[1] = gbmin[1];
        tc.bmin[2] = gbmin[2] + ty * tcs - cfg.borderSize * cfg.cs;
        tc.bmax[0] = gbmin[0] + (tx + 1) * tcs + cfg.borderSize * cfg.cs;
        tc.bmax[1] = gbmax[1];
        tc.bmax[2] = gbmin[2] + (ty + 1) * tcs + cfg.borderSize * cfg.cs;

        std::vector<int> tris;
        std::vector<unsigned char> areas;
        const int nt = static_cast<int>(triMinX.size());
        for (int i = 0; i < nt; ++i) {
            if (triMaxX[i] < tc.bmin[0] || triMinX[i] > tc.bmax[0] || triMaxZ[i] < tc.bmin[2] || triMinZ[i] > tc.bmax[2])
                continue;
            // The indices still point into the whole vertex array, which is why all vertices are
            // passed to the rasteriser below.
            tris.insert(tris.end(), {g.tris[3 * i], g.tris[3 * i + 1], g.tris[3 * i + 2]});
            areas.push_back(g.areas[i]);
        }
        // An empty tile is a success without layers, not a failure that would stop the build.
        if (tris.empty()) return true;

        // The Recast free functions act as deleters, so every early return below releases these
        // three.
        std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> hf(rcAllocHeightfield(), rcFreeHeightField);
        std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> chf(rcAllocCompactHeightfield(),
                                                                                   rcFreeCompactHeightfield);
        std::unique_ptr<rcHeightfieldLayerSet, void (*)(rcHeightfieldLayerSet*)> lset(rcAllocHeightfieldLayerSet(),
                                                                                      rcFreeHeightfieldLayerSet);
        if (!hf || !chf || !lset) return false;
        if (!rcCreateHeightfield(&ctx, *hf, tc.width, tc.height, tc.bmin, tc.bmax, tc.cs, tc.ch)) return false;
        if (!rcRasterizeTriangles(&ctx, g.verts.data(), static_cast<int>(g.verts.size() / 3), tris.data(), areas.data(),
                                  static_cast<int>(areas.size()), *hf, tc.walkableClimb))
            return false;
        // The order matters: this filter can make low kerbs walkable again, while the next two
        // only take walkability away and must judge its result.
        rcFilterLowHangingWalkableObstacles(&ctx, tc.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, tc.walkableHeight, tc.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, tc.walkableHeight, *hf);
        if (!rcBuildCompactHeightfield(&ctx, tc.walkableHeight, tc.walkableClimb, *hf, *chf)) return false;
        // Shrinks the walkable area by the agent's radius, so a path may treat the agent as a
        // point.
        if (!rcErodeWalkableArea(&ctx, tc.walkableRadius, *chf)) return false;
        // Splits floors that lie above one another into flat layers, each of which becomes its own
        // tile in the cache.
        if (!rcBuildHeightfieldLayers(&ctx, *chf, tc.borderSize, tc.walkableHeight, *lset)) return false;

        for (int i = 0; i < std::min(lset->nlayers, kMaxLayersPerTile); ++i) {
            const rcHeightfieldLayer& layer = lset->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            header.ty = ty;
            header.tlayer = i;
            dtVcopy(header.bmin, layer.bmin);
            dtVcopy(header.bmax, layer.bmax);
            // Fits a byte: a layer leaves out the border, and tileSize is at most 200.
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            unsigned char* data = nullptr;
            int size = 0;
            // On failure the layers already in `out` stay there, and BuildNavParts frees them.
            if (dtStatusFailed(dtBuildTileCacheLayer(comp, &header, layer.heights, layer.areas, layer.cons, &data, &size)))
                return false;
            out.data.emplace_back(data, size);
        }
        return true;
    }
};

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and 1 or less gives 1.
int NextPow2(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Rounds up: 8 gives 3, and so does 5.
int Log2(int v) {
    int r = 0;
    while ((1 << r) < v) ++r;
    return r;
}

}  // namespace

void NavWorld::Free() {
    // Obstacle references and crowd indices belong to the tile cache and the crowd, so they are
    // dropped before those are freed.
    DropObstacleRefs();
    for (NavMeshAgent* a : agents) Unplace(*a);
    NavParts::Free();
    filterMasks.clear();
}

void NavParts::Free() {
    // The crowd and the query use the mesh, so they go before it. Clearing the pointers afterwards
    // makes a second Free harmless and Ready() false.
    if (crowd) dtFreeCrowd(crowd);
    if (query) dtFreeNavMeshQuery(query);
    if (tileCache) dtFreeTileCache(tileCache);
    if (navMesh) dtFreeNavMesh(navMesh);
    crowd = nullptr;
    query = nullptr;
    tileCache = nullptr;
    navMesh = nullptr;
    tiles = 0;
}

void NavWorld::Adopt(NavParts& p) {
    // Must come before the assignment, which would overwrite the only pointers to the old parts.
    // Agents and obstacles stay listed, but nothing here places them again.
    Free();
    // Replaces the base part only, so settings, helpers and lists are kept. `p` is left with null
    // pointers, so freeing it later cannot touch the adopted mesh.
    static_cast<NavParts&>(*this) = std::exchange(p, NavParts{});
    error.clear();
    // The crowd's filter 0 takes every area (set up by the build).
    filterMasks.assign(1, NavMesh::kAllAreas);
}

bool NavWorld::Build(const NavGeometry& g) {
    // The old mesh goes first, so after a failed build there is none.
    Free();
    NavParts p;
    // Built by hand, the caller waits for it: every usable core helps.
    const bool ok = BuildNavParts(g, settings, &compressor, &alloc, &areaFlags, p,
                                  std::min(threads::UsableCores(), kMaxBuildThreads), false);
    // BuildNavParts only reports through `error`. A level without walkable ground returns false
    // with an empty one and so logs nothing.
    if (!p.error.empty()) Log::Error(p.error);
    if (!ok) {
        p.Free();
        return false;
    }
    Adopt(p);
    return true;
}

bool BuildNavParts(const NavGeometry& g, const NavMeshBuildSettings& settings, CopyCompressor* compressor,
                   dtTileCacheAlloc* alloc, AreaFlags* areaFlags, NavParts& out, int threads, bool background) {
    auto t0 = std::chrono::steady_clock::now();
    out.Free();
    out.error.clear();
    if (g.walkableTris == 0) return false;

    Rasterizer r(g, compressor);
    rcCalcBounds(g.verts.data(), static_cast<int>(g.verts.size() / 3), r.gbmin, r.gbmax);
    r.gbmin[1] -= 1.f;  // room for obstacles that reach below the floor
    r.gbmax[1] += settings.agentHeight + 1.f;
    rcConfig& cfg = r.cfg;
    // The lower limit keeps the divisions by cell size below away from zero.
    cfg.cs = std::max(settings.cellSize, 0.01f);
    cfg.ch = std::max(settings.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding never lets an agent through
    // where it does not fit. With cells 0.2 high, a height of 1.9 becomes 10 cells and a climb of
    // 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = std::clamp(settings.tileSize, 16, 200);
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // When the bordered tile is too wide, the tile gives up cells and the border stays whole. A
    // tile of 200 with a border of 33 would be 266 wide, so it shrinks to 189.
    if (cfg.width > 255) {
        cfg.tileSize = 255 - cfg.borderSize * 2;
        cfg.width = cfg.height = 255;
    }
    int gw = 0, gh = 0;
    rcCalcGridSize(r.gbmin, r.gbmax, cfg.cs, &gw, &gh);
    // Rounds up so that a partly filled last tile counts: 130 cells in tiles of 64 make 3.
    const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize;
    const int th = (gh + cfg.tileSize - 1) / cfg.tileSize;

    // Tiles are rasterised on several threads; each writes only its own
    // slot and they are added to the cache below in order, so the mesh is
    // the same as a one-thread build.
    std::vector<TileLayers> layers(static_cast<size_t>(tw) * th);
    const int tileCount = tw * th;
    std::atomic<int> nextTile{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        // The shared counter hands out each tile once, and a failure stops the other threads at
        // their next tile. In a grid 3 wide, index 7 is tile (1, 2).
        for (int i = nextTile++; i < tileCount && !failed; i = nextTile++)
            if (!r.Tile(i % tw, i / tw, layers[static_cast<size_t>(i)])) failed = true;
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the caller works as well; with one thread or one tile no helper is
    // started.
    for (int t = 1; t < std::min(threads, tileCount); ++t)
        pool.emplace_back([&] {
            if (background) threads::YieldToFrames();
            work();
        });
    work();
    // The helpers use locals of this function by reference, and their layers are read next, so all
    // must have ended here.
    for (std::thread& t : pool) t.join();
    bool ok = !failed;
    int layerCount = 0;
    for (const TileLayers& tl : layers) layerCount += static_cast<int>(tl.data.size());
    auto freeLayers = [&] {
        for (auto& tl : layers)
            for (auto& d : tl.data) dtFree(d.first);
        layers.clear();
    };
    // No layers without a failure means that nothing walkable was left; that returns false with no
    // error text.
    if (!ok || layerCount == 0) {
        if (!ok) out.error = "NavMesh: Recast failed while building a tile";
        freeLayers();
        return false;
    }
    // Tile and polygon numbers share 22 bits of a 32-bit reference, as Detour wants at least 10
    // for its salt. 40 layers take 6 bits, giving 64 tiles of up to 65536 polygons; the limit of
    // 14 leaves 256 polygons per tile.
    const int tileBits = std::min(Log2(NextPow2(layerCount)), 14);
    if ((1 << tileBits) < layerCount) {
        out.error = "NavMesh: the level has too many tiles (" + std::to_string(layerCount) + ")";
        freeLayers();
        return false;
    }

    dtTileCacheParams tcp{};
    // Cache and mesh get the same origin and tile size that Tile used, or the tile coordinates in
    // the layer headers would not match.
    dtVcopy(tcp.orig, r.gbmin);
    tcp.cs = cfg.cs;
    tcp.ch = cfg.ch;
    tcp.width = cfg.tileSize;
    tcp.height = cfg.tileSize;
    // These three are in world units, unlike the cell counts in cfg.
    tcp.walkableHeight = settings.agentHeight;
    tcp.walkableRadius = settings.agentRadius;
    tcp.walkableClimb = settings.agentMaxClimb;
    tcp.maxSimplificationError = cfg.maxSimplificationError;
    tcp.maxTiles = 1 << tileBits;
    tcp.maxObstacles = kMaxObstacles;

    dtNavMeshParams nmp{};
    dtVcopy(nmp.orig, r.gbmin);
    nmp.tileWidth = cfg.tileSize * cfg.cs;
    nmp.tileHeight = cfg.tileSize * cfg.cs;
    nmp.maxTiles = 1 << tileBits;
    nmp.maxPolys = 1 << (22 - tileBits);

    out.tileCache = dtAllocTileCache();
    out.navMesh = dtAllocNavMesh();
    out.query = dtAllocNavMeshQuery();
    out.crowd = dtAllocCrowd();
    dtTileCache* tileCache = out.tileCache;
    dtNavMesh* navMesh = out.navMesh;
    // The order counts: allocations are checked before use, and the query is attached only to a
    // mesh that is already set up.
    if (!tileCache || !navMesh || !out.query || !out.crowd ||
        dtStatusFailed(tileCache->init(&tcp, alloc, compressor, areaFlags)) || dtStatusFailed(navMesh->init(&nmp)) ||
        dtStatusFailed(out.query->init(navMesh, 4096))) {
        out.error = "NavMesh: Detour could not be set up";
        freeLayers();
        out.Free();
        return false;
    }
    for (auto& tl : layers)
        for (auto& d : tl.data) {
            // With this flag the cache owns the blob once it is added; a refused one is still ours
            // and is freed here. A refused layer does not fail the build.
            if (dtStatusFailed(tileCache->addTile(d.first, d.second, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) dtFree(d.first);
            d.first = nullptr;
        }
    layers.clear();
    // Turns the cached layers of each grid cell into mesh tiles, calling AreaFlags::process on the
    // way. Cells without layers add nothing.
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) tileCache->buildNavMeshTilesAt(tx, ty, navMesh);
    out.tiles = layerCount;

    // From here on the blobs belong to the tile cache, so freeing `out` is enough on failure.
    if (!out.crowd->init(kMaxAgents, kMaxAgentRadius, navMesh)) {
        out.error = "NavMesh: the crowd could not be set up";
        out.Free();
        return false;
    }
    // Slot 0 must accept every area, because Adopt records kAllAreas for it.
    FilterFor(NavMesh::kAllAreas, *out.crowd->getEditableFilter(0));

    out.buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return true;
}

}  // namespace engine
