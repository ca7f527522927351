/*
 * Keeps one navigation mesh in step with the loaded scenes and moves agents over it. A build
 * gathers the marked geometry, runs at once or on a worker thread, and ends in Finish(), which
 * cuts the obstacles in and puts agents back on the mesh. Each frame SyncObstacles() compares
 * obstacles with what was last cut, then UpdateAgents() feeds component state to the Detour crowd,
 * steps it and writes the results to the transforms. Components find the system through Current()
 * and reach the mesh through HasNavMesh() or World(), which join a running build first. The worker
 * must be joined before world_ is freed or replaced.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Threads.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshStatic.h"
#include "engine/navigation/NavWorld.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace engine {

namespace {

NavigationSystem* g_current = nullptr;

constexpr int kMaxObstacleUpdates = 32;
// Floor for the stopping distance: an agent with a stoppingDistance of 0 still counts as arrived
// within 0.01 units.
constexpr float kArriveDistance = 0.01f;
const Vector3 kPlaceExtents{2, 2, 2};

bool SceneHasMarks(Scene* s) {
    for (SceneObject* r : s->Roots()) {
        std::vector<NavMeshStatic*> marks;
        r->GetComponentsInChildren(marks, false);
        if (!marks.empty()) return true;
    }
    return false;
}

template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// A background build: the worker owns `geometry` and `parts` until joined.
struct NavigationSystem::Job {
    NavGeometry geometry;
    NavParts parts;
    bool built = false;
    // Has to be joined before the Job is destroyed, since destroying a joinable std::thread ends
    // the program; Join() and DropPending() both see to it.
    std::thread worker;
};

NavigationSystem::NavigationSystem(NavMeshBuildSettings settings)
    : settings_(settings), world_(std::make_unique<NavWorld>(settings)) {
    g_current = this;
}

NavigationSystem::~NavigationSystem() {
    // The worker holds raw pointers into world_, so it is joined before anything here is torn
    // down.
    DropPending();
    world_->Free();
    // Components may outlive the system: with the flag cleared, a later removal returns at once
    // and another system can list them again.
    for (NavMeshAgent* a : world_->agents) a->registered_ = false;
    for (NavMeshObstacle* o : world_->obstacles) o->registered_ = false;
    world_.reset();
    if (g_current == this) g_current = nullptr;
}

NavigationSystem* NavigationSystem::Current() { return g_current; }

bool NavigationSystem::HasNavMesh() const {
    Join();
    return world_->Ready();
}
double NavigationSystem::LastBuildMilliseconds() const {
    Join();
    return world_->buildMs;
}
int NavigationSystem::TileCount() const {
    Join();
    return world_->tiles;
}
NavWorld& NavigationSystem::World() {
    Join();
    return *world_;
}

bool NavigationSystem::Build() {
    DropPending();
    rebuildPending_ = false;
    NavGeometry g;
    CollectNavGeometry(g, settings_);
    return Finish(static_cast<int>(g.tris.size() / 3), g.walkableTris, world_->Build(g));
}

void NavigationSystem::BuildInBackground() {
    DropPending();
    rebuildPending_ = false;
    // The old mesh goes now: nothing may stand or plan on it meanwhile.
    world_->Free();
    auto job = std::make_unique<Job>();
    CollectNavGeometry(job->geometry, settings_);
    Job* j = job.get();
    NavWorld* w = world_.get();
    const NavMeshBuildSettings settings = settings_;
    // The frames go on meanwhile: the build keeps one core to them and
    // gives way to the main thread when the cores are short.
    const int threads = threads::HelperThreads(kMaxBuildThreads);
    j->worker = std::thread([j, w, settings, threads] {
        threads::YieldToFrames();
        j->built = BuildNavParts(j->geometry, settings, &w->compressor, &w->alloc, &w->areaFlags, j->parts, threads, true);
    });
    pending_ = std::move(job);
}

void NavigationSystem::Join() const {
    if (!pending_) return;
    // Taking the job out first means that a call to HasNavMesh() or World() from further down
    // would return at once instead of joining a second time.
    std::unique_ptr<Job> job = std::move(pending_);
    job->worker.join();
    if (!job->parts.error.empty()) Log::Error(job->parts.error);
    if (job->built) world_->Adopt(job->parts);
    else job->parts.Free();
    Finish(static_cast<int>(job->geometry.tris.size() / 3), job->geometry.walkableTris, job->built);
}

void NavigationSystem::DropPending() {
    if (!pending_) return;
    std::unique_ptr<Job> job = std::move(pending_);
    job->worker.join();
    job->parts.Free();
}

bool NavigationSystem::Finish(int triangles, int walkableTriangles, bool built) const {
    if (!built) {
        world_->Free();
        if (walkableTriangles > 0) Log::Warning("NavMesh: no walkable area could be built");
        return false;
    }
    // The build time stays out of the log (it is in LastBuildMilliseconds()):
    // log lines go into the event trace, which must repeat run to run.
    char line[160];
    std::snprintf(line, sizeof line, "NavMesh built: %d tiles from %d triangles", world_->tiles, triangles);
    Log::Info(line);
    // Obstacles and agents find their place on the new mesh.
    world_->SyncObstacles();
    // Placing makes a new crowd agent without a target, so one that was under way has its
    // destination requested again.
    for (NavMeshAgent* a : world_->agents)
        if (a->IsActiveAndEnabled() && world_->Place(*a) && a->hasPath_ && !a->stopped_ && !a->arrived_)
            world_->RequestMove(*a);
    return true;
}

void NavigationSystem::Clear() {
    DropPending();
    world_->Free();
}

void NavigationSystem::SceneLoaded(Scene* scene) {
    if (SceneHasMarks(scene)) BuildInBackground();
}

// Only notes that a rebuild is due. The next FrameBegin() does it, so several unloads between two
// frames cost one build, and a build started before then clears the note.
void NavigationSystem::SceneUnloading(Scene* scene) {
    // A build still running was fed this scene's geometry too.
    if ((world_->Ready() || pending_) && SceneHasMarks(scene)) rebuildPending_ = true;
}

void NavigationSystem::FrameBegin() {
    if (rebuildPending_) Build();
    Update(Time::DeltaTime());
}

void NavigationSystem::Update(float dt) {
    // Without a mesh (none, or one still being built) both do nothing.
    world_->SyncObstacles();
    world_->UpdateAgents(dt);
}

void NavigationSystem::ComponentDestroying(Component* c) {
    if (auto* a = dynamic_cast<NavMeshAgent*>(c)) RemoveAgent(a);
    else if (auto* o = dynamic_cast<NavMeshObstacle*>(c)) RemoveObstacle(o);
}

// Only lists the agent. Placing it waits for UpdateAgents(), SetDestination(), Warp() or the end
// of a build, so registering works without a mesh.
void NavigationSystem::AddAgent(NavMeshAgent* a) {
    if (a->registered_) return;
    a->registered_ = true;
    world_->agents.push_back(a);
}

void NavigationSystem::UnplaceAgent(NavMeshAgent* a) {
    if (a->registered_) world_->Unplace(*a);
}

void NavigationSystem::RemoveAgent(NavMeshAgent* a) {
    if (!a->registered_) return;
    world_->Unplace(*a);
    EraseValue(world_->agents, a);
    a->registered_ = false;
}

void NavigationSystem::AddObstacle(NavMeshObstacle* o) {
    if (o->registered_) return;
    o->registered_ = true;
    world_->obstacles.push_back(o);
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle* o) {
    if (!o->registered_) return;
    // The hole is closed right here, because once the obstacle has left the list SyncObstacles()
    // no longer sees it.
    if (o->ref_ && world_->tileCache) {
        world_->tileCache->removeObstacle(o->ref_);
        bool done = false;
        for (int i = 0; i < kMaxObstacleUpdates && !done; ++i) world_->tileCache->update(0, world_->navMesh, &done);
    }
    o->ref_ = 0;
    o->placed_.clear();
    EraseValue(world_->obstacles, o);
    o->registered_ = false;
}

// -------------------------------------------------------------- obstacles

void NavWorld::DropObstacleRefs() {
    // A ref means something only to the tile cache that gave it. With the refs cleared, the next
    // SyncObstacles() adds each carving obstacle afresh.
    for (NavMeshObstacle* o : obstacles) {
        o->ref_ = 0;
        o->placed_.clear();
    }
}

// Writes the wanted shape of each obstacle as a row of floats and compares it with the row last
// cut. A cut obstacle is left alone while its row stays the same; otherwise it is removed and, if
// still wanted, added again.
void NavWorld::SyncObstacles() {
    if (!tileCache) return;
    bool changed = false;
    for (NavMeshObstacle* o : obstacles) {
        bool want = o->IsAlive() && !o->IsDying() && o->IsActiveAndEnabled() && o->carving;
        std::vector<float> key;
        if (want) {
            const Transform* t = o->GetTransform();
            Vector3 s = t->LossyScale();
            s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
            Vector3 c = t->TransformPoint(o->center);
            // Paths are planned for an agent's centre point, so shapes grow by the agent radius
            // sideways and by the climb height up and down.
            const float grow = settings.agentRadius, climb = settings.agentMaxClimb;
            if (o->shape == NavMeshObstacle::kCapsule) {
                float r = std::fabs(o->radius) * std::max(s.x, s.z) + grow;
                float h = std::fabs(o->height) * s.y;
                // Detour takes the middle of the cylinder's base. With the default settings,
                // centre height 1, radius 0.5 and height 2 at scale 1 give a base at 1 - 1 - 0.3 =
                // -0.3, radius 0.7 and height 2.6, so the top is at 2.3.
                key = {0, c.x, c.y - h * 0.5f - climb, c.z, r, h + 2 * climb};
            } else {
                Vector3 half = Vector3::Scale(o->size, s) * 0.5f;
                float yaw = t->EulerAngles().y * kDeg2Rad;
                // A box is given by its centre and half extents: size (2, 1, 4) at scale 1 with
                // the default settings gives 1.2, 0.8 and 2.2. Only the yaw goes along, so a
                // tilted box is cut as an upright one.
                key = {1, c.x, c.y, c.z, std::fabs(half.x) + grow, std::fabs(half.y) + climb, std::fabs(half.z) + grow, yaw};
            }
        }
        // Exact comparison works because an unmoved obstacle yields the same floats, and a switch
        // of shape shows in the first one. An obstacle whose add failed has no ref and is tried
        // again on the next call.
        if (o->ref_ && want && key == o->placed_) continue;
        if (o->ref_) {
            tileCache->removeObstacle(o->ref_);
            o->ref_ = 0;
            o->placed_.clear();
            changed = true;
        }
        if (!want) continue;
        dtObstacleRef ref = 0;
        dtStatus st = key[0] == 0 ? tileCache->addObstacle(&key[1], key[4], key[5], &ref)
                                  : tileCache->addBoxObstacle(&key[1], &key[4], key[7], &ref);
        if (dtStatusFailed(st)) {
            // A full request queue clears within a frame; a full obstacle table does not.
            if ((st & DT_OUT_OF_MEMORY) && !warnedObstacles) {
                Log::Warning("NavMesh: too many obstacles; '" + o->Name() + "' does not carve");
                warnedObstacles = true;
            }
            continue;
        }
        o->ref_ = ref;
        o->placed_ = std::move(key);
        changed = true;
    }
    if (!changed) return;
    bool done = false;
    // An obstacle can touch several tiles and each call rebuilds at most one, so the calls repeat
    // until the cache reports that it is up to date or the cap is reached.
    for (int i = 0; i < kMaxObstacleUpdates && !done; ++i) tileCache->update(0, navMesh, &done);
}

// ----------------------------------------------------------------- agents

int NavWorld::FilterSlot(int areaMask) {
    // Each distinct mask gets a crowd filter in order of first use: masks 1, 3, 1 give slots 0, 1,
    // 0.
    for (size_t i = 0; i < filterMasks.size(); ++i)
        if (filterMasks[i] == areaMask) return static_cast<int>(i);
    if (filterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
    int slot = static_cast<int>(filterMasks.size());
    filterMasks.push_back(areaMask);
    FilterFor(areaMask, *crowd->getEditableFilter(slot));
    return slot;
}

// Limits the component's fields to values the crowd can use. UpdateAgents() calls it for placed
// agents each frame, so edited fields take effect at the next step. Needs a crowd, as FilterSlot()
// may set one of its filters.
dtCrowdAgentParams NavWorld::ParamsOf(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.01f, 1.f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.f);
    p.maxSpeed = std::max(a.speed, 0.f);
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 0;
    p.queryFilterType = static_cast<unsigned char>(FilterSlot(a.areaMask));
    return p;
}

bool NavWorld::Nearest(Vector3 p, Vector3 ext, int areaMask, dtPolyRef& ref, Vector3& onMesh) const {
    if (!query) return false;
    dtQueryFilter f;
    FilterFor(areaMask, f);
    float pos[3] = {p.x, p.y, p.z}, e[3] = {ext.x, ext.y, ext.z}, out[3];
    ref = 0;
    // For Detour a box with no polygon in it is still a success that leaves ref at 0, so both are
    // checked.
    if (dtStatusFailed(query->findNearestPoly(pos, e, &f, &ref, out)) || !ref) return false;
    onMesh = {out[0], out[1], out[2]};
    return true;
}

// Enters the agent into the crowd anew, at `at` or else at its transform. After a failure
// crowdIndex_ is -1, as Unplace() left it.
bool NavWorld::Place(NavMeshAgent& a, const Vector3* at) {
    Unplace(a);
    if (!Ready()) return false;
    Vector3 p = at ? *at : a.GetTransform()->Position();
    dtPolyRef ref;
    Vector3 onMesh;
    if (!Nearest(p, kPlaceExtents, a.areaMask, ref, onMesh)) return false;
    dtCrowdAgentParams params = ParamsOf(a);
    float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
    int idx = crowd->addAgent(pos, &params);
    if (idx < 0) return false;
    a.crowdIndex_ = idx;
    // Remembers how far the transform sits above the mesh: a pivot at height 1.0 over mesh at 0.2
    // gives 0.8, which UpdateAgents() adds back when it writes the transform.
    a.baseOffset_ = at ? 0.f : p.y - onMesh.y;
    a.lastWritten_ = at ? onMesh : p;
    return true;
}

void NavWorld::Unplace(NavMeshAgent& a) {
    if (a.crowdIndex_ >= 0 && crowd) crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    a.velocity_ = {};
}

void NavWorld::RequestMove(NavMeshAgent& a) {
    if (a.crowdIndex_ < 0) return;
    dtPolyRef ref;
    Vector3 goal;
    // destination_ is kept as it was asked for and snapped to the mesh on each request, so it also
    // suits a rebuilt mesh.
    if (!Nearest(a.destination_, kPlaceExtents, a.areaMask, ref, goal)) {
        crowd->resetMoveTarget(a.crowdIndex_);
        return;
    }
    float p[3] = {goal.x, goal.y, goal.z};
    crowd->requestMoveTarget(a.crowdIndex_, ref, p);
}

// Brings each agent's state into the crowd, steps the crowd once for all, then copies the results
// back. The step has to come after the first loop to see this frame's speeds, placings and
// targets.
void NavWorld::UpdateAgents(float dt) {
    if (!Ready()) return;
    for (NavMeshAgent* a : agents) {
        if (!a->IsActiveAndEnabled()) {
            Unplace(*a);
            continue;
        }
        bool walking = a->hasPath_ && !a->stopped_ && !a->arrived_;
        if (a->crowdIndex_ < 0) {
            if (!Place(*a)) continue;
            if (walking) RequestMove(*a);
        }
        dtCrowdAgentParams params = ParamsOf(*a);
        crowd->updateAgentParameters(a->crowdIndex_, &params);
        // The transform leads while the agent stands: follow it.
        Vector3 tp = a->GetTransform()->Position();
        const float* np = crowd->getAgent(a->crowdIndex_)->npos;
        // A walking agent is compared with the position last written to it, so a difference means
        // that other code moved it. A standing one is compared with its crowd position, with 0.5
        // units of slack in height: with an offset of 0.8 over mesh at 0.2, height 1.4 is left
        // alone and 1.6 causes a new placing.
        bool moved = walking ? Vector3::Distance(tp, a->lastWritten_) > 1e-3f
                             : std::hypot(tp.x - np[0], tp.z - np[2]) > 1e-3f ||
                                   std::fabs(tp.y - a->baseOffset_ - np[1]) > 0.5f;
        if (moved && Place(*a) && walking) RequestMove(*a);
    }
    if (dt <= 0) {
        for (NavMeshAgent* a : agents) a->velocity_ = {};
        return;
    }
    crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex_);
        bool walking = a->hasPath_ && !a->stopped_ && !a->arrived_;
        if (!walking || !ag->active) {
            a->velocity_ = {};
            continue;
        }
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            a->hasPath_ = false;
            a->velocity_ = {};
            continue;
        }
        a->partial_ = ag->partial;
        Vector3 pos{ag->npos[0], ag->npos[1] + a->baseOffset_, ag->npos[2]};
        a->velocity_ = {ag->vel[0], ag->vel[1], ag->vel[2]};
        Transform* t = a->GetTransform();
        if (a->updatePosition) {
            t->SetPosition(pos);
            a->lastWritten_ = pos;
        }
        if (a->updateRotation && std::hypot(ag->vel[0], ag->vel[2]) > 1e-3f) {
            Vector3 e = t->EulerAngles();
            // Yaw 0 looks along +z and 90 along +x, hence atan2(x, z). The turn is limited per
            // step: an angularSpeed of 120 with dt 0.02 allows 2.4 degrees.
            float yaw = std::atan2(ag->vel[0], ag->vel[2]) * kRad2Deg;
            e.y = MoveTowardsAngle(e.y, yaw, std::max(a->angularSpeed, 0.f) * dt);
            t->SetEulerAngles(e);
        }
        // Arrived: the end of the path is in sight and near enough.
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
            (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
            // The crowd keeps only the next few corners, so their summed length is the whole way
            // left only when the last one is flagged as the end, as checked above. Height is
            // ignored: a corner 0.3 away and the end 0.2 further give 0.5, which is arrival for a
            // stoppingDistance of 0.6.
            float left = 0;
            const float* prev = ag->npos;
            for (int i = 0; i < ag->ncorners; ++i) {
                left += dtVdist2D(prev, &ag->cornerVerts[3 * i]);
                prev = &ag->cornerVerts[3 * i];
            }
            if (left <= std::max(a->stoppingDistance, kArriveDistance)) {
                crowd->resetMoveTarget(a->crowdIndex_);
                a->stopped_ = false;
                a->hasPath_ = true;
                a->velocity_ = {};
                // Standing now: the transform leads again.
                a->arrived_ = true;
            }
        }
    }
}

float NavWorld::RemainingDistance(const NavMeshAgent& a) const {
    if (!Ready() || !a.hasPath_ || a.crowdIndex_ < 0) return 0;
    if (a.arrived_) return 0;
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
    Vector3 from{ag->npos[0], ag->npos[1], ag->npos[2]};
    // Until the crowd has finished planning, its corridor need not lead to the destination, so a
    // separate path is searched from the agent's place.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getPathCount() == 0) {
        NavMeshPath path;
        if (!NavMesh::CalculatePath(from, a.destination_, a.areaMask, path)) return 0;
        float d = 0;
        for (size_t i = 1; i < path.corners.size(); ++i) d += Vector3::Distance(path.corners[i - 1], path.corners[i]);
        return d;
    }
    const int maxCorners = 256;
    std::vector<float> corners(3 * maxCorners);
    std::vector<unsigned char> flags(maxCorners);
    std::vector<dtPolyRef> refs(maxCorners);
    int n = 0;
    query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                            corners.data(), flags.data(), refs.data(), &n, maxCorners);
    float d = 0;
    for (int i = 1; i < n; ++i) d += dtVdist(&corners[3 * (i - 1)], &corners[3 * i]);
    return d;
}

// ---------------------------------------------------------------- queries

bool NavMesh::Available() {
    NavigationSystem* s = NavigationSystem::Current();
    return s && s->HasNavMesh();
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path) {
    path.Clear();
    NavigationSystem* s = NavigationSystem::Current();
    if (!s || !s->HasNavMesh()) return false;
    NavWorld& w = s->World();
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    const Vector3 ext{1, 2, 1};
    if (!w.Nearest(source, ext, areaMask, startRef, start) || !w.Nearest(target, ext, areaMask, endRef, end)) return false;
    dtQueryFilter f;
    FilterFor(areaMask, f);
    constexpr int kMaxPolys = 512;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    dtStatus st = w.query->findPath(startRef, endRef, &start.x, &end.x, &f, polys, &npolys, kMaxPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    // If the goal cannot be reached, Detour returns the way to the closest polygon it found, and a
    // way cut off at 512 polygons ends early too. Either shows as a last polygon other than
    // endRef.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    if (partial) {
        float closest[3];
        if (dtStatusSucceed(w.query->closestPointOnPoly(polys[npolys - 1], &target.x, closest, nullptr)))
            end = {closest[0], closest[1], closest[2]};
    }
    constexpr int kMaxCorners = 256;
    float corners[3 * kMaxCorners];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    if (dtStatusFailed(w.query->findStraightPath(&start.x, &end.x, polys, npolys, corners, flags, refs, &n, kMaxCorners)) ||
        n == 0)
        return false;
    for (int i = 0; i < n; ++i) path.corners.push_back({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

std::optional<NavMeshHit> NavMesh::SamplePosition(Vector3 position, float maxDistance, int areaMask) {
    NavigationSystem* s = NavigationSystem::Current();
    // Written as !(x >= 0) so that NaN is refused along with negative distances.
    if (!s || !s->HasNavMesh() || !(maxDistance >= 0)) return std::nullopt;
    dtPolyRef ref;
    Vector3 on;
    if (!s->World().Nearest(position, {maxDistance, maxDistance, maxDistance}, areaMask, ref, on)) return std::nullopt;
    float d = Vector3::Distance(position, on);
    // The search box reaches further at its corners than maxDistance: for 1, a point at offset
    // (0.8, 0, 0.8) lies in the box but about 1.13 away, and is refused.
    if (d > maxDistance) return std::nullopt;
    return NavMeshHit{on, d};
}

// ------------------------------------------------------------- components

void NavMeshAgent::Awake() {
    if (auto* s = NavigationSystem::Current()) s->AddAgent(this);
}
void NavMeshAgent::OnEnable() {
    if (auto* s = NavigationSystem::Current()) s->AddAgent(this);
}
void NavMeshAgent::OnDisable() {
    if (auto* s = NavigationSystem::Current()) s->UnplaceAgent(this);
}
void NavMeshAgent::OnDestroy() {
    if (auto* s = NavigationSystem::Current()) s->RemoveAgent(this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    NavigationSystem* s = NavigationSystem::Current();
    if (!s || !s->HasNavMesh() || !IsActiveAndEnabled()) {
        // One flag covers both warnings, so an agent that asks every frame does not flood the log.
        if (!warnedNoMesh_) Log::Warning("NavMeshAgent on '" + Name() + "': no navigation mesh to walk on");
        warnedNoMesh_ = true;
        return false;
    }
    NavWorld& w = s->World();
    s->AddAgent(this);
    if (crowdIndex_ < 0 && !w.Place(*this)) {
        if (!warnedNoMesh_) Log::Warning("NavMeshAgent on '" + Name() + "' is not on the navigation mesh");
        warnedNoMesh_ = true;
        return false;
    }
    dtPolyRef ref;
    Vector3 goal;
    // A target too far from the mesh is refused before the path fields change, so a walk in
    // progress goes on.
    if (!w.Nearest(target, kPlaceExtents, areaMask, ref, goal)) return false;
    destination_ = target;
    hasPath_ = true;
    stopped_ = false;
    arrived_ = false;
    NavMeshPath path;
    // The crowd plans during later updates, so a search of its own gives partial_ a value now;
    // UpdateAgents() refreshes it while the agent walks.
    partial_ = NavMesh::CalculatePath(NextPosition(), target, areaMask, path) && path.status == NavMeshPathStatus::PathPartial;
    w.RequestMove(*this);
    return true;
}

// Stopping takes the target from the crowd but keeps destination_ and hasPath_, so that resuming
// can request the same destination again.
void NavMeshAgent::SetStopped(bool stopped) {
    if (stopped == stopped_) return;
    stopped_ = stopped;
    NavigationSystem* s = NavigationSystem::Current();
    if (!s || crowdIndex_ < 0) return;
    if (stopped) {
        s->World().crowd->resetMoveTarget(crowdIndex_);
        velocity_ = {};
    } else if (hasPath_ && !arrived_) {
        s->World().RequestMove(*this);
    }
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    arrived_ = false;
    partial_ = false;
    velocity_ = {};
    NavigationSystem* s = NavigationSystem::Current();
    if (s && crowdIndex_ >= 0 && s->World().crowd) s->World().crowd->resetMoveTarget(crowdIndex_);
}

float NavMeshAgent::RemainingDistance() const {
    NavigationSystem* s = NavigationSystem::Current();
    return s ? s->World().RemainingDistance(*this) : 0.f;
}

Vector3 NavMeshAgent::NextPosition() const {
    NavigationSystem* s = NavigationSystem::Current();
    if (!s) return GetTransform()->Position();
    NavWorld& w = s->World();  // first: a build being joined places the agent
    if (crowdIndex_ < 0 || !w.crowd) return GetTransform()->Position();
    const float* p = w.crowd->getAgent(crowdIndex_)->npos;
    return {p[0], p[1], p[2]};
}

bool NavMeshAgent::IsOnNavMesh() const {
    // Called for the join alone, which may place this agent and so change crowdIndex_.
    if (NavigationSystem* s = NavigationSystem::Current()) s->World();
    return crowdIndex_ >= 0;
}

bool NavMeshAgent::Warp(Vector3 position) {
    NavigationSystem* s = NavigationSystem::Current();
    if (!s || !s->HasNavMesh()) return false;
    s->AddAgent(this);
    dtPolyRef ref;
    Vector3 on;
    if (!s->World().Nearest(position, kPlaceExtents, areaMask, ref, on)) return false;
    // The transform moves first because Place() reads it; with the transform on the mesh, the base
    // offset comes out at about 0.
    GetTransform()->SetPosition(on);
    hasPath_ = false;
    arrived_ = false;
    return s->World().Place(*this);
}

void NavMeshObstacle::Awake() {
    if (auto* s = NavigationSystem::Current()) s->AddObstacle(this);
}
void NavMeshObstacle::OnEnable() {
    if (auto* s = NavigationSystem::Current()) s->AddObstacle(this);
}
// Nothing to do here: the next SyncObstacles() finds the obstacle inactive and closes its hole.
void NavMeshObstacle::OnDisable() {}
void NavMeshObstacle::OnDestroy() {
    if (auto* s = NavigationSystem::Current()) s->RemoveObstacle(this);
}

}  // namespace engine
