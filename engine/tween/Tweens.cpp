/*
 * Turns calls such as Move, Scale or Path into tween records, gives them to the runner and returns
 * handles that hold an id. The runner sits in a component on a hub object, made when first needed
 * and driven by the engine's Update. Creation goes through AddCore, which fills in the duration,
 * default ease and kind; options chained afterwards change the same record. Handle methods look
 * the id up again each time, so once the tween is gone they do nothing or return an empty value.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenKinds.h"

namespace engine {

using tween_detail::TweenCore;
using tween_detail::TweenRunner;

namespace {

class TweenHub final : public Component {
public:
    TweenRunner runner;
    void Update() override { runner.Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); }
};

// Runner asks this reference whether the hub still exists and builds another when it does not.
Ref<TweenHub>& Hub() {
    static Ref<TweenHub> hub;
    return hub;
}

Ease g_defaultEase = kDefaultEase;

// Without a runner the record is dropped and an empty handle comes back, on which chained options
// have no effect. The fields are written before Add, as core is empty once it has been moved. The
// duration is read as a speed if SetSpeedBased is chained later.
Tween AddCore(std::unique_ptr<TweenCore> core, float duration, TweenKind kind) {
    TweenRunner* r = Tweens::Runner(true);
    if (!r) return {};
    core->duration = duration;
    core->ease = g_defaultEase;
    core->kind = kind;
    return Tween(r->Add(std::move(core)));
}

template <class T>
Tween AddValue(std::function<T()> get, std::function<void(T)> set, T end, float duration, TweenKind kind) {
    auto core = std::make_unique<tween_detail::ValueTween<T>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->to = end;
    return AddCore(std::move(core), duration, kind);
}

// Transform tweens: the transform is the target and its life.
template <class T>
Tween AddTransformValue(Transform* t, std::function<T()> get, std::function<void(T)> set, T end, float duration,
                        TweenKind kind) {
    // The callers' lambdas already hold the pointer, but neither runs before this check, so a null
    // transform ends here with an empty handle.
    if (!t) return {};
    Tween tw = AddValue<T>(std::move(get), std::move(set), end, duration, kind);
    // The lambdas use a bare pointer, so the tween needs this link: Step tests Alive before it
    // reads or writes a value.
    tw.SetTarget(t);
    return tw;
}

Tween AddAxis(Transform* t, bool local, int axis, float to, float duration) {
    return AddTransformValue<float>(
        t, [t, local, axis] { return (local ? t->LocalPosition() : t->Position())[axis]; },
        [t, local, axis](float v) {
            // The whole position is read afresh and one component replaced, so tweens on different
            // axes, such as MoveX beside MoveY, do not overwrite each other.
            Vector3 p = local ? t->LocalPosition() : t->Position();
            p[axis] = v;
            local ? t->SetLocalPosition(p) : t->SetPosition(p);
        },
        to, duration, TweenKind::Move);
}

Tween AddRotate(Transform* t, bool local, Vector3 euler, float duration, RotateMode mode) {
    if (!t) return {};
    auto core = std::make_unique<tween_detail::RotateTween>();
    core->transform = t;
    core->local = local;
    core->euler = euler;
    core->mode = mode;
    Tween tw = AddCore(std::move(core), duration, TweenKind::Rotate);
    tw.SetTarget(t);
    return tw;
}

Tween AddPath(Transform* t, bool local, std::vector<Vector3> points, float duration, PathType type, int resolution) {
    if (!t) return {};
    // This is only a warning: the tween is still added, and TweenPath answers the origin for an
    // empty list.
    if (points.empty()) Log::Warning("Tweens: path tween without points");
    auto core = std::make_unique<tween_detail::PathTween>();
    core->transform = t;
    core->local = local;
    core->path = TweenPath(std::move(points), type, resolution);
    Tween tw = AddCore(std::move(core), duration, TweenKind::Path);
    tw.SetTarget(t);
    return tw;
}

}  // namespace

namespace tween_detail {
// Relabels a live tween, so that kills limited to one kind find it under the new one. Does nothing
// if the tween or the runner is gone.
void MarkKind(const Tween& tween, TweenKind kind) {
    TweenRunner* r = Tweens::Runner(false);
    if (TweenCore* c = r ? r->Find(tween.Id()) : nullptr) c->kind = kind;
}
}  // namespace tween_detail

// Lookups and kills pass create as false, so they neither build a hub nor log an error when there
// is none.
TweenRunner* Tweens::Runner(bool create) {
    if (TweenHub* hub = Hub().Get()) return &hub->runner;
    if (!create) return nullptr;
    if (!Engine::Current()) {
        Log::Error("Tweens: no engine; create an engine::Engine before starting tweens");
        return nullptr;
    }
    SceneObject* o = SceneObject::Create("TweenHub");
    o->DontDestroyOnLoad();
    TweenHub* hub = o->AddComponent<TweenHub>();
    Hub() = Ref<TweenHub>(hub);
    return &hub->runner;
}

// T is deduced from end alone, since std::type_identity_t blocks deduction from the functions;
// that lets callers pass plain lambdas.
template <class T>
Tween Tweens::To(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set,
                 T end, float duration) {
    return AddValue<T>(std::move(get), std::move(set), end, duration, TweenKind::Value);
}
// The template body is in this source file, so other sources can link against just the types
// listed here. A new type needs a line here as well as LerpValue and DistanceOf overloads.
template Tween Tweens::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween Tweens::To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween Tweens::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween Tweens::To<Vector4>(std::function<Vector4()>, std::function<void(Vector4)>, Vector4, float);
template Tween Tweens::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Tween Tweens::Move(Transform* t, Vector3 to, float duration) {
    return AddTransformValue<Vector3>(
        t, [t] { return t->Position(); }, [t](Vector3 p) { t->SetPosition(p); }, to, duration, TweenKind::Move);
}
Tween Tweens::LocalMove(Transform* t, Vector3 to, float duration) {
    return AddTransformValue<Vector3>(
        t, [t] { return t->LocalPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, to, duration,
        TweenKind::Move);
}
Tween Tweens::MoveX(Transform* t, float to, float duration) { return AddAxis(t, false, 0, to, duration); }
Tween Tweens::MoveY(Transform* t, float to, float duration) { return AddAxis(t, false, 1, to, duration); }
Tween Tweens::MoveZ(Transform* t, float to, float duration) { return AddAxis(t, false, 2, to, duration); }
Tween Tweens::LocalMoveX(Transform* t, float to, float duration) { return AddAxis(t, true, 0, to, duration); }
Tween Tweens::LocalMoveY(Transform* t, float to, float duration) { return AddAxis(t, true, 1, to, duration); }
Tween Tweens::LocalMoveZ(Transform* t, float to, float duration) { return AddAxis(t, true, 2, to, duration); }

Tween Tweens::Rotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    return AddRotate(t, false, euler, duration, mode);
}
Tween Tweens::LocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode) {
    return AddRotate(t, true, euler, duration, mode);
}

Tween Tweens::LookAt(Transform* t, Vector3 point, float duration, Vector3 up) {
    if (!t) return {};
    auto core = std::make_unique<tween_detail::RotateTween>();
    core->transform = t;
    core->lookAt = true;
    core->point = point;
    core->up = up;
    Tween tw = AddCore(std::move(core), duration, TweenKind::Rotate);
    tw.SetTarget(t);
    return tw;
}

Tween Tweens::Scale(Transform* t, float uniform, float duration) {
    return Scale(t, Vector3(uniform, uniform, uniform), duration);
}
Tween Tweens::Scale(Transform* t, Vector3 to, float duration) {
    return AddTransformValue<Vector3>(
        t, [t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, to, duration, TweenKind::Scale);
}

Tween Tweens::Path(Transform* t, std::vector<Vector3> points, float duration, PathType type, int resolution) {
    return AddPath(t, false, std::move(points), duration, type, resolution);
}
Tween Tweens::LocalPath(Transform* t, std::vector<Vector3> points, float duration, PathType type, int resolution) {
    return AddPath(t, true, std::move(points), duration, type, resolution);
}

Sequence Tweens::CreateSequence() {
    Tween t = AddCore(std::make_unique<tween_detail::SequenceCore>(), 0.f, TweenKind::Sequence);
    // AddCore has just written the default ease over the one set by the constructor, so Linear is
    // put back here.
    if (TweenRunner* r = Runner(false))
        if (TweenCore* c = r->Find(t.Id())) c->ease = Ease::Linear;
    return Sequence(t.Id());
}

int Tweens::Kill(const void* target, bool complete, TweenKind kind) {
    TweenRunner* r = Runner(false);
    // A null target is refused, as it would match every tween whose target is null.
    return r && target ? r->Kill(target, complete, kind) : 0;
}

int Tweens::Kill(const SceneObject* object, bool complete, TweenKind kind) {
    if (!object) return 0;
    // The cast picks the const void* overload; with the SceneObject pointer itself the call would
    // come back to this function without end.
    return Kill(static_cast<const void*>(object), complete, kind) +
           Kill(static_cast<const void*>(object->GetTransform()), complete, kind);
}

void Tweens::KillAll(bool complete) {
    if (TweenRunner* r = Runner(false)) r->KillAll(complete);
}

bool Tweens::IsTweening(const void* target) {
    TweenRunner* r = Runner(false);
    return r && r->HasTweens(target);
}

int Tweens::ActiveCount() {
    TweenRunner* r = Runner(false);
    return r ? r->ActiveCount() : 0;
}

void Tweens::Init() { g_defaultEase = kDefaultEase; }
void Tweens::SetDefaultEase(Ease ease) { g_defaultEase = ease; }
Ease Tweens::DefaultEase() { return g_defaultEase; }

// ---- handles ----

TweenCore* Tween::Core() const {
    if (!id_) return nullptr;
    TweenRunner* r = Tweens::Runner(false);
    TweenCore* c = r ? r->Find(id_) : nullptr;
    return c && !c->killed ? c : nullptr;
}

bool Tween::IsActive() const { return Core() != nullptr; }
bool Tween::IsPlaying() const {
    TweenCore* c = Core();
    return c && c->playing && !c->complete;
}
// A finished tween with autoKill on is killed right after OnComplete, so from then on this is true
// just for tweens that turned autoKill off.
bool Tween::IsComplete() const {
    TweenCore* c = Core();
    return c && c->complete;
}
// Gives the length of one loop in seconds. Before the start a speed-based tween gives 0, because
// its distance is not yet measured.
float Tween::Duration() const {
    TweenCore* c = Core();
    if (!c) return 0;
    if (c->begun) return static_cast<float>(c->runDuration);
    return c->speedBased ? 0.f : c->duration;
}
float Tween::Elapsed() const {
    TweenCore* c = Core();
    return c ? static_cast<float>(c->elapsed) : 0.f;
}
int Tween::CompletedLoops() const {
    TweenCore* c = Core();
    return c ? c->CompletedLoops() : 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Core()) c->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Negative delays become 0. Once the delay has run out, a new value matters only after a
    // restart that includes the delay.
    if (TweenCore* c = Core()) c->delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Core()) {
        // Any negative count means endless and is stored as -1; 0 becomes 1.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}
// Start reads this once to fix the run time, so it has to be set before the tween begins.
Tween& Tween::SetSpeedBased(bool speedBased) {
    if (TweenCore* c = Core()) c->speedBased = speedBased;
    return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
    if (TweenCore* c = Core()) c->realTime = realTime;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenCore* c = Core()) c->autoKill = autoKill;
    return *this;
}
// Sets what Kill and IsTweening match against and nothing else: the tween is not tied to the life
// of what the key points to.
Tween& Tween::SetTargetKey(const void* key) {
    if (TweenCore* c = Core()) c->target = key;
    return *this;
}
Tween& Tween::SetTargetObject(const Object* object) {
    if (TweenCore* c = Core()) {
        c->target = object;
        c->link = Ref<Object>(const_cast<Object*>(object));
        // An empty link alone could mean no object or a destroyed one; this flag tells the two
        // apart.
        c->linked = object != nullptr;
    }
    return *this;
}
Tween& Tween::SetTargetShared(const void* key, std::weak_ptr<const void> life) {
    if (TweenCore* c = Core()) {
        c->target = key;
        // Held weakly, so the tween does not keep its target alive.
        c->weakLink = std::move(life);
        c->weakLinked = key != nullptr;
    }
    return *this;
}
Tween& Tween::OnStart(std::function<void()> cb) {
    if (TweenCore* c = Core()) c->onStart = std::move(cb);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> cb) {
    if (TweenCore* c = Core()) c->onUpdate = std::move(cb);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> cb) {
    if (TweenCore* c = Core()) c->onComplete = std::move(cb);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenCore* c = Core();
    if (!c) return;
    if (complete) tween_detail::CompleteTween(*c);
    c->killed = true;
}
void Tween::Complete() {
    // The end value and OnComplete happen within this call, not in the next update.
    if (TweenCore* c = Core()) tween_detail::CompleteTween(*c);
}
void Tween::Restart(bool includeDelay) {
    if (TweenCore* c = Core()) tween_detail::RestartTween(*c, includeDelay);
}
void Tween::Rewind(bool includeDelay) {
    if (TweenCore* c = Core()) tween_detail::RewindTween(*c, includeDelay);
}
void Tween::Pause() {
    if (TweenCore* c = Core()) c->playing = false;
}
// Lifts a pause only. A finished tween stays finished, as Step skips it until a restart clears
// complete.
void Tween::Play() {
    if (TweenCore* c = Core()) c->playing = true;
}

}  // namespace engine
