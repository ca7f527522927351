/*
 * Owns the scene objects and runs the frame over them. RunFrame advances the clock, calls starts,
 * fixed steps, updates, routines, invokes and late updates in a fixed order, then frees what was
 * destroyed. Components enter the tick lists through RefreshComponent and leave them there or on
 * destruction. Callbacks may add, disable or destroy components while a list is being walked, so
 * the loops use indices, copies or Refs, and dead objects stay allocated until the end of the
 * frame. buildDepth_ holds back waking while Instantiate is still copying.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace engine {

namespace {
Engine* g_current = nullptr;

template <class F>
void Guarded(const Component* c, const char* step, F&& f) {
    // An exception ends one step of one component, not the frame. The handlers still read c, even
    // if the step destroyed it; that works because destruction moves it to a dead list instead of
    // freeing it.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(step) + " of " + c->SimpleTypeName() + " threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(step) + " of " + c->SimpleTypeName() + " threw an unknown exception");
    }
}

void CollectTree(SceneObject* o, std::vector<SceneObject*>& out) {
    // Parents come before their children. PropagateActive wakes in this order, and
    // DestroyObjectNow walks it backwards to finish children first.
    out.push_back(o);
    for (Transform* c : o->GetTransform()->Children()) CollectTree(c->Owner(), out);
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(config) {
    assert(!g_current && "Only one engine at a time: destroy the previous engine::Engine first");
    g_current = this;
    routines_ = std::make_unique<RoutineScheduler>(time_);
    keepAlive_ = std::make_unique<Scene>();
    keepAlive_->name_ = "DontDestroyOnLoad";
    keepAlive_->keepAlive_ = true;
    keepAlive_->handle_ = nextSceneHandle_++;
    assets_ = std::make_unique<Scene>();
    assets_->name_ = "Assets";
    assets_->asset_ = true;
    assets_->handle_ = nextSceneHandle_++;
}

Engine::~Engine() {
    // Objects go while routines_ and g_current are still set: destroying a component stops its
    // routines, and its callbacks may call Engine::Get.
    DestroyAllObjects();
    deadObjects_.clear();
    deadComponents_.clear();
    objects_.clear();
    routines_.reset();
    g_current = nullptr;
}

void Engine::DestroyAllObjects() {
    // Loaded scenes first, then the kept and the asset objects.
    for (auto& s : scenes_) {
        // A copy, because destroying a root takes it out of roots_.
        auto roots = s->roots_;
        for (SceneObject* r : roots) DestroyObjectNow(r);
    }
    for (Scene* s : {keepAlive_.get(), assets_.get()}) {
        auto roots = s->roots_;
        for (SceneObject* r : roots) DestroyObjectNow(r);
    }
    templateCache_.clear();
}

Engine* Engine::Current() { return g_current; }

Engine& Engine::Get() {
    // A plain test, not an assert, so it also stops builds with NDEBUG. Current() is the call for
    // code that can do without an engine.
    if (!g_current) {
        std::fprintf(stderr, "No engine: create an engine::Engine before using scene objects, time or routines\n");
        std::abort();
    }
    return *g_current;
}

double Engine::WallClock() const {
    // With a fixed step the clock follows simulated time, so runs repeat exactly: start 1000 and 3
    // seconds of realtime give 1003.
    if (config_.fixedFrameStep) return config_.virtualClockStart + time_.realtime;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Engine::AddSystem(EngineSystem* s) {
    // Adding a system twice has no effect. The engine holds a plain pointer and never deletes it,
    // so a system must be removed before it dies.
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void Engine::RemoveSystem(EngineSystem* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

// ---------------------------------------------------------------- frame

void Engine::RunFrames(int n) {
    for (int i = 0; i < n; ++i) RunFrame();
}

void Engine::RunFrame() { RunFrame(config_.frameStep); }

void Engine::AdvanceTime(double realDelta) {
    // A fixed step overrides the measured time, and a negative delta means the configured step.
    if (config_.fixedFrameStep || realDelta < 0) realDelta = config_.frameStep;
    time_.frameCount++;
    time_.realtime += realDelta;
    // realtime gets the full delta, the game clocks a capped one. With a maximum of 0.1, a stall
    // of 2 seconds adds 2 to realtime but 0.1 to unscaledTime, which also limits how many fixed
    // steps must catch up.
    float ud = static_cast<float>(std::min<double>(realDelta, time_.maximumDeltaTime));
    time_.unscaledDeltaTime = ud;
    time_.unscaledTime += ud;
    time_.deltaTime = ud * time_.timeScale;
    time_.time += time_.deltaTime;
    // A running average: an old value of 0.02 and a new delta of 0.07 give 0.016 + 0.014 = 0.03.
    time_.smoothDeltaTime = time_.smoothDeltaTime * 0.8f + time_.deltaTime * 0.2f;
}

void Engine::RunFrame(double realDelta) {
    AdvanceTime(realDelta);
    ProcessAsyncLoads();
    // Each pass over the systems walks a copy, so adding or removing one inside a callback takes
    // effect from the next pass.
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->FrameBegin();
    RunStarts();

    time_.fixedAccumulator += time_.deltaTime;
    const double fixed = time_.fixedDeltaTime;
    // What is left over carries into the next frame: from 0, a delta of 0.05 with a step of 0.02
    // runs two steps and keeps 0.01. The 1e-9 stops rounding from delaying a step that is just
    // due, and a step of 0 would never end the loop.
    while (fixed > 0 && time_.fixedAccumulator + 1e-9 >= fixed) {
        time_.fixedAccumulator -= fixed;
        time_.fixedTime += fixed;
        time_.inFixedStep = true;
        // Repeated in each step, so that a component created by the previous step is started
        // before its first FixedUpdate.
        RunStarts();
        RunTick(1);
        for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->FixedStep();
        time_.inFixedStep = false;
    }
    if (time_.timeScale == 0) time_.fixedTime = time_.time;

    RunStarts();
    RunTick(0);
    routines_->ResumeFrame();
    RunInvokes();
    RunTick(2);
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->AfterLateUpdate();
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->Render();
    routines_->ResumeEndOfFrame();
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->EndOfFrame();
    // Destruction comes after the last callbacks of the frame, and memory is freed after that,
    // when no step is running on a dead component.
    RunDeferredDestroys();
    deadComponents_.clear();
    deadObjects_.clear();
}

void Engine::RunStarts() {
    // By index, since a Start may queue more components; those start in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (!c) continue;
        // Cleared even when the start is skipped, so a component disabled while waiting is queued
        // again when it is next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->running_) continue;
        // Set before the call, so a Start that throws is not tried again.
        c->started_ = true;
        Guarded(c, "Start", [&] { c->Start(); });
    }
    startQueue_.clear();
}

void Engine::RunTick(int list) {
    // The lists are 0 Update, 1 FixedUpdate, 2 LateUpdate, in the order of the bits in
    // RegisterTick.
    auto& v = ticks_[list];
    ++tickDepth_[list];
    // Taken once: components registered during the walk land past n and first tick on the next
    // walk.
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = v[i];
        if (!c || !c->started_) continue;
        switch (list) {
            case 0: Guarded(c, "Update", [&] { c->Update(); }); break;
            case 1: Guarded(c, "FixedUpdate", [&] { c->FixedUpdate(); }); break;
            default: Guarded(c, "LateUpdate", [&] { c->LateUpdate(); }); break;
        }
    }
    --tickDepth_[list];
    // Holes are closed only when no walk of this list is under way, because a walk relies on its
    // indices. [A, null, C] becomes [A, C], and C's slot changes from 2 to 1.
    if (tickDepth_[list] == 0 && ticksDirty_[list]) {
        size_t w = 0;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i]) {
                v[i]->tickSlot_[list] = static_cast<int>(w);
                v[w++] = v[i];
            }
        v.resize(w);
        ticksDirty_[list] = false;
    }
}

void Engine::RegisterTick(Component* c) {
    static const uint32_t bits[3] = {kTickUpdate, kTickFixedUpdate, kTickLateUpdate};
    for (int i = 0; i < 3; ++i)
        if ((c->ticks_ & bits[i]) && c->tickSlot_[i] < 0) {
            c->tickSlot_[i] = static_cast<int>(ticks_[i].size());
            ticks_[i].push_back(c);
        }
}

void Engine::UnregisterTick(Component* c) {
    for (int i = 0; i < 3; ++i)
        if (c->tickSlot_[i] >= 0) {
            // Leaves a hole instead of erasing, so the other components' slots and a running walk
            // stay valid. A second call finds slot -1 and does nothing.
            ticks_[i][static_cast<size_t>(c->tickSlot_[i])] = nullptr;
            c->tickSlot_[i] = -1;
            ticksDirty_[i] = true;
        }
}

// ------------------------------------------------------------ lifecycle

void Engine::RefreshComponent(Component* c) {
    // During a build nothing wakes; Instantiate calls PropagateActive once the fields are in
    // place. The component must have an owner from here on.
    if (buildDepth_ > 0 || !c->IsAlive() || c->IsDying()) return;
    SceneObject* o = c->owner_;
    Scene* s = o->GetScene();
    // Objects in the asset scene serve as sources and get no lifecycle calls.
    if (s && s->asset_) return;
    bool activeObj = o->ActiveInHierarchy();
    if (activeObj && !c->awoken_) {
        c->awoken_ = true;
        // Awake may destroy its own component or switch its object off, so life and activity are
        // both checked again afterwards.
        Ref<Component> alive(c);
        Guarded(c, "Awake", [&] { c->Awake(); });
        if (!alive || c->IsDying()) return;
        activeObj = o->ActiveInHierarchy();
    }
    bool want = activeObj && c->enabled_ && c->awoken_;
    if (want && !c->running_) {
        // State changes before the callback: if OnEnable disables the component, the nested
        // refresh sees running_ set and takes the OnDisable branch.
        c->running_ = true;
        RegisterTick(c);
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.emplace_back(c);
        }
        Guarded(c, "OnEnable", [&] { c->OnEnable(); });
    } else if (!want && c->running_) {
        c->running_ = false;
        UnregisterTick(c);
        // Routines end when a component is disabled; enabling it again does not bring them back.
        routines_->StopAll(c);
        Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

void Engine::PropagateActive(SceneObject* root) {
    if (buildDepth_ > 0) return;
    std::vector<SceneObject*> tree;
    CollectTree(root, tree);
    // Gathered as Refs before the first call, because an Awake or OnEnable may destroy components
    // further down or reshape the tree.
    std::vector<Ref<Component>> comps;
    for (SceneObject* o : tree)
        for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.Get()) RefreshComponent(c);
}

// --------------------------------------------------------------- objects

SceneObject* Engine::NewObject(const std::string& name, Scene* scene, Transform* parent) {
    std::unique_ptr<SceneObject> o(new SceneObject(name));
    SceneObject* raw = o.get();
    auto t = std::unique_ptr<Transform>(new Transform());
    t->owner_ = raw;
    t->type_ = FindTypeInfo(typeid(Transform));
    // Counts as awake from the start, so RefreshComponent never calls Awake on a Transform.
    t->awoken_ = true;
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));
    // objects_ is the owner; scenes, parents and children hold plain pointers.
    objects_[raw->GetInstanceID()] = std::move(o);
    // With a parent the scene argument is ignored, as only roots are listed in a scene.
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
    } else {
        Scene* s = scene ? scene : ActiveScene();
        raw->scene_ = s;
        s->roots_.push_back(raw);
    }
    return raw;
}

void Engine::DetachRoot(SceneObject* o) {
    if (Scene* s = o->scene_) {
        auto& r = s->roots_;
        r.erase(std::remove(r.begin(), r.end(), o), r.end());
    }
    o->scene_ = nullptr;
}

namespace {
struct CopyMap {
    // From each source object, Transform and component to its copy.
    std::unordered_map<const Object*, Object*> map;
};

SceneObject* CopyTree(Engine& e, const SceneObject* src, Transform* parent, Scene* scene, CopyMap& m,
                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    // Builds objects and components but leaves registered fields for later: a field may point to
    // something further down the tree that has no copy yet.
    SceneObject* dst = e.NewObject(src->Name(), scene, parent);
    dst->SetTag(src->Tag());
    dst->SetLayer(src->Layer());
    if (!src->ActiveSelf()) dst->SetActive(false);
    Transform* st = src->GetTransform();
    Transform* dt = dst->GetTransform();
    dt->SetLocalPosition(st->LocalPosition());
    dt->SetLocalRotation(st->LocalRotation());
    dt->SetLocalScale(st->LocalScale());
    m.map[src] = dst;
    m.map[st] = dt;
    for (auto& c : src->Components()) {
        // NewObject has already made the Transform, and its values were set above.
        if (c.get() == st || !c->IsAlive()) continue;
        const Component& comp = *c;
        const TypeInfo* t = FindTypeInfo(typeid(comp));
        if (!t || !t->createComponent) {
            Log::Warning("Instantiate: " + c->TypeName() + " on " + src->Name() +
                         " is not a registered component and was not copied");
            continue;
        }
        Component* nc = dst->AddComponent(*t);
        if (!nc) continue;
        nc->SetEnabled(c->Enabled());
        m.map[c.get()] = nc;
        pairs.emplace_back(c.get(), nc);
    }
    // Children hang under dt, so they need no scene.
    for (Transform* ch : st->Children()) CopyTree(e, ch->Owner(), dt, nullptr, m, pairs);
    return dst;
}
}  // namespace

SceneObject* Engine::Instantiate(const SceneObject* source, Transform* parent, Scene* scene, const Vector3* pos,
                                 const Quaternion* rot) {
    if (!source) return nullptr;
    // Keeps AddComponent and SetEnabled from waking half-built copies.
    ++buildDepth_;
    CopyMap m;
    std::vector<std::pair<const Component*, Component*>> pairs;
    Scene* target = parent ? nullptr : (scene ? scene : ActiveScene());
    SceneObject* root = CopyTree(*this, source, parent, target, m, pairs);
    // Overrides the copied local values, and comes before waking so that Awake sees the final
    // place.
    if (pos || rot) {
        if (pos) root->GetTransform()->SetPosition(*pos);
        if (rot) root->GetTransform()->SetRotation(*rot);
    }
    FieldCopyContext ctx;
    // A reference inside the copied tree is turned to the matching copy; one that points outside
    // it is kept. A field naming the source's own child thus names the copy's child.
    ctx.remap = [&m](Object* s) -> Object* {
        auto it = m.map.find(s);
        return it == m.map.end() ? s : it->second;
    };
    for (auto& [s, d] : pairs) {
        // Never null here: CopyTree pairs just components whose type it found.
        const TypeInfo* t = FindTypeInfo(typeid(*s));
        for (const FieldInfo& f : t->fields) f.copy(s, d, ctx);
    }
    --buildDepth_;
    // Inside another build the waking is left to the outermost one.
    if (buildDepth_ == 0) PropagateActive(root);
    return root;
}

void Engine::CollectObjects(std::vector<SceneObject*>& out, bool includeInactive) {
    // The asset scene is not walked, so templates stay out of the result. The roots are copied in
    // case the list changes.
    auto walk = [&](Scene* s) {
        for (SceneObject* r : std::vector<SceneObject*>(s->roots_))
            r->ForEachInHierarchy([&](SceneObject* o) { out.push_back(o); }, includeInactive);
    };
    for (auto& s : scenes_) walk(s.get());
    walk(keepAlive_.get());
}

// ----------------------------------------------------------- destruction

void Engine::DestroyDeferred(Object* obj, float delay) {
    // Asking twice is harmless: once the first request is carried out, the other one's target is
    // no longer alive.
    if (!obj || !obj->IsAlive() || obj->dying_) return;
    if (dynamic_cast<Transform*>(obj)) {
        Log::Error("Destroying a Transform is not allowed: destroy its scene object instead");
        return;
    }
    if (delay <= 0) obj->destroying_ = true;
    // A time of -1 is due at the next run whatever the clock says. A real delay counts scaled game
    // time, so it stands still while timeScale is 0.
    pendingDestroy_.push_back({Ref<Object>(obj), delay <= 0 ? -1.0 : time_.time + delay});
}

void Engine::DestroyNow(Object* obj) {
    if (!obj || !obj->IsAlive() || obj->dying_) return;
    if (auto* o = dynamic_cast<SceneObject*>(obj)) DestroyObjectNow(o);
    else if (dynamic_cast<Transform*>(obj)) Log::Error("Destroying a Transform is not allowed: destroy its scene object instead");
    else if (auto* c = dynamic_cast<Component*>(obj)) DestroyComponentNow(c);
}

void Engine::RunDeferredDestroys() {
    // Destruction steps may ask for more destruction; those due now run too.
    for (int guard = 0; guard < 64; ++guard) {
        // Collected first, because destroying runs callbacks that may add to pendingDestroy_ while
        // it is being walked.
        std::vector<Ref<Object>> due;
        auto& p = pendingDestroy_;
        for (auto it = p.begin(); it != p.end();) {
            if (!it->target) { it = p.erase(it); continue; }
            if (it->at <= time_.time) {
                due.push_back(it->target);
                it = p.erase(it);
            } else {
                ++it;
            }
        }
        if (due.empty()) break;
        for (auto& r : due)
            if (Object* o = r.Get()) DestroyNow(o);
    }
}

void Engine::DestroyComponentNow(Component* c) {
    // Set before the callbacks, so that a destroy request made from OnDisable or OnDestroy returns
    // at once.
    c->dying_ = true;
    c->destroying_ = true;
    for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->ComponentDestroying(c);
    if (c->running_) {
        c->running_ = false;
        UnregisterTick(c);
        routines_->StopAll(c);
        Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    }
    // A component that never woke gets no OnDestroy.
    if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
    routines_->StopAll(c);
    // After the callbacks, so that an Invoke asked for in OnDestroy is dropped too.
    CancelInvoke(c, nullptr);
    UnregisterTick(c);
    SceneObject* o = c->owner_;
    auto& list = o->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            c->MarkDead();
            // The call may come from one of c's own methods, so the memory is kept until the dead
            // lists are cleared.
            deadComponents_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
}

void Engine::DestroyObjectNow(SceneObject* root) {
    if (!root->IsAlive() || root->dying_) return;
    std::vector<SceneObject*> tree;
    CollectTree(root, tree);
    // The whole tree is marked before the first callback, so destroying part of it from a callback
    // does nothing.
    for (SceneObject* o : tree) {
        o->dying_ = true;
        o->destroying_ = true;
        for (auto& c : o->components_) {
            c->dying_ = true;
            c->destroying_ = true;
        }
    }
    for (SceneObject* o : tree)
        for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->ObjectDestroying(o);
    // OnDisable runs through the whole tree before the first OnDestroy, and the links between the
    // objects still stand during both.
    for (SceneObject* o : tree)
        for (auto& c : o->components_)
            if (c->running_) {
                c->running_ = false;
                UnregisterTick(c.get());
                routines_->StopAll(c.get());
                Component* raw = c.get();
                Guarded(raw, "OnDisable", [&] { raw->OnDisable(); });
            }
    for (SceneObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            for (EngineSystem* s : std::vector<EngineSystem*>(systems_)) s->ComponentDestroying(c);
            if (c->awoken_ && c != o->transform_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
            routines_->StopAll(c);
            CancelInvoke(c, nullptr);
            UnregisterTick(c);
        }
    // Just the root is unlinked from its surroundings; links inside the tree go with the objects.
    if (Transform* p = root->transform_->parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), root->transform_), sib.end());
        root->transform_->parent_ = nullptr;
    } else {
        DetachRoot(root);
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SceneObject* o = *it;
        for (auto& c : o->components_) c->MarkDead();
        o->MarkDead();
        // Ownership moves to the dead list, so pointers still on the call stack stay valid until
        // the frame ends.
        auto f = objects_.find(o->GetInstanceID());
        if (f != objects_.end()) {
            deadObjects_.push_back(std::move(f->second));
            objects_.erase(f);
        }
    }
}

// --------------------------------------------------------------- invokes

void Engine::ScheduleInvoke(Component* c, const std::string& name, float delay, float rate) {
    // The raw pointer is a key for comparing, never followed; calls go through the Ref.
    invokes_.push_back({Ref<Component>(c), c, name, time_.time + std::max(0.f, delay), rate});
    invokes_.back().cancelled = false;
    // An invoke never fires in the frame it was asked for.
    if (delay <= 0) invokes_.back().next = time_.time + 1e-9;
}

void Engine::CancelInvoke(const Component* c, const std::string* name) {
    for (auto& e : invokes_)
        if (e.key == c && (!name || e.name == *name)) e.cancelled = true;
}

bool Engine::IsInvoking(const Component* c, const std::string& name) const {
    for (auto& e : invokes_)
        if (e.key == c && !e.cancelled && e.name == name && e.target) return true;
    return false;
}

void Engine::RunInvokes() {
    // Invokes added by a handler lie past n and wait for the next frame.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) continue;
        Component* c = invokes_[i].target.Get();
        if (!c) { invokes_[i].cancelled = true; continue; }
        if (time_.time < invokes_[i].next) continue;
        // Copied, since the handler may schedule an invoke and so reallocate the vector.
        std::string name = invokes_[i].name;
        // The next time counts from the planned one, so there is no drift: first due at 1.0 with
        // rate 0.5, then 1.5 and 2.0. An entry fires at most once per frame, however far behind it
        // is.
        if (invokes_[i].rate > 0) invokes_[i].next += std::max(invokes_[i].rate, 1e-4f);
        else invokes_[i].cancelled = true;
        bool found = false;
        Guarded(c, "Invoke", [&] { found = c->CallNotice(name, {}); });
        if (!found) Log::Error("Trying to Invoke method: " + c->SimpleTypeName() + "." + name + " couldn't be called.");
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                   invokes_.end());
}

// ------------------------------------------------------------ app notices

std::vector<Ref<Component>> Engine::AwokenComponents() {
    std::vector<SceneObject*> all;
    CollectObjects(all, true);
    // Refs, because one component's handler may destroy another that is still waiting in the list.
    std::vector<Ref<Component>> comps;
    for (SceneObject* o : all)
        for (auto& c : o->components_)
            if (c->awoken_) comps.emplace_back(c.get());
    return comps;
}

void Engine::SendApplicationPause(bool paused) {
    auto comps = AwokenComponents();
    for (auto& r : comps)
        if (Component* c = r.Get()) Guarded(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
    if (quitSent_) return;
    // Set before the calls, so quit goes out once even if a handler asks for it again.
    quitSent_ = true;
    auto comps = AwokenComponents();
    for (auto& r : comps)
        if (Component* c = r.Get()) Guarded(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

}  // namespace engine
