/*
 * Carries out story actions on a running timeline. An executor reads its action in OnStart and
 * begins the effect; OnComplete and OnCancel then finish or undo it. Executor_Born puts copies
 * into the timeline's runtime table under a hash of their template path, and later actions name a
 * copy by the same path, so it must be born first. The camera executors share one story camera,
 * and the talk executors share one UI panel through g_talking. RegisterExecutors makes the classes
 * available by name.
 */
#include "storymaker/Executors.h"

#include "storymaker/SMAnimationCtr.h"
#include "storymaker/SMCameraCtr.h"
#include "storymaker/SMTimeLine.h"

#include "framework/ClassRegistry.h"
#include "game/SaveDataHelper.h"
#include "ui/UIManager.h"
#include "ui/UI_Localization.h"
#include "ui/UI_Talk.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"

namespace pellum::storymaker {

namespace {

// Reuses the controller a copy already has, so the default clip set by Executor_Born is still
// there when a later executor stops its own clip.
SMAnimationCtr* EnsureCtr(engine::SceneObject* copy) {
    SMAnimationCtr* ctr = copy->GetComponent<SMAnimationCtr>();
    return ctr ? ctr : copy->AddComponent<SMAnimationCtr>();
}

engine::WrapMode WrapOf(SMLoopType loop) {
    return loop == SMLoopType::Once ? engine::WrapMode::Once : engine::WrapMode::Loop;
}

}  // namespace

// ---- Born ----

void Executor_Born::OnStart() {
    const SABorn* a = GetAction<SABorn>();
    SMTimeLine* t = timeLine.Get();
    if (!a || !t) return;
    // Two Born actions with the same obj get the same id and share one copy: the second finds it
    // in the table and only places it and sets its clip.
    id = ObjId(a->obj);
    dontDestroy = a->dontDestroy;
    engine::SceneObject* copy = t->GetRuntimeObj(id);
    if (!copy) {
        engine::SceneObject* tpl = a->obj.empty() ? nullptr : engine::Resources::LoadTemplate(a->obj);
        if (!tpl) {
            Fail("no model \"" + a->obj + "\"");
            return;
        }
        // Into the level scene, never under the story manager's kept object:
        // copies that stay after the story leave with the level.
        copy = engine::SceneObject::Instantiate(tpl);
        copy->SetActive(true);
        t->SetRuntimeObj(id, copy);
    }
    obj = copy;
    copy->GetTransform()->SetPositionAndRotation(a->pos, engine::Quaternion::Euler(a->euler));
    if (!a->anim.empty()) {
        SMAnimationCtr* ctr = EnsureCtr(copy);
        animationCtr = ctr;
        // A missing clip is reported, but the copy stays in the scene at its position.
        if (!ctr->HasClip(a->anim)) Fail("model \"" + a->obj + "\" has no clip \"" + a->anim + "\"");
        else ctr->SetDefault(a->anim);
    }
}

void Executor_Born::Finish() {
    engine::SceneObject* copy = obj.Get();
    if (!copy) return;
    if (dontDestroy) {
        // Once out of the table, the copy is no longer found by later actions that name its path.
        if (SMTimeLine* t = timeLine.Get()) t->RemoveRuntimeObj(id);
    } else {
        copy->SetActive(false);
    }
    if (SMAnimationCtr* ctr = animationCtr.Get()) ctr->Stop();
}

// ---- Animation ----

void Executor_Animation::OnStart() {
    const SAAnimation* a = GetAction<SAAnimation>();
    if (!a) return;
    engine::SceneObject* copy = RequireCopy(a->obj);
    if (!copy) return;
    SMAnimationCtr* ctr = EnsureCtr(copy);
    animationCtr = ctr;
    if (!ctr->HasClip(a->anim)) {
        Fail("model \"" + a->obj + "\" has no clip \"" + a->anim + "\"");
        return;
    }
    ctr->Play(a->anim, WrapOf(a->loopType));
}

void Executor_Animation::Finish() {
    if (SMAnimationCtr* ctr = animationCtr.Get()) ctr->Stop();
}

// ---- Move and rotate ----

engine::SceneObject* Executor_TweenedCopy::TakeCopy(const std::string& name, const std::string& anim) {
    engine::SceneObject* copy = RequireCopy(name);
    if (!copy) return nullptr;
    obj = copy;
    SMAnimationCtr* ctr = EnsureCtr(copy);
    animationCtr = ctr;
    // A missing clip is only reported. The copy is still returned, so the move or turn runs
    // without the animation.
    if (!anim.empty()) {
        if (ctr->HasClip(anim)) ctr->Play(anim, engine::WrapMode::Loop);
        else Fail("model \"" + name + "\" has no clip \"" + anim + "\"");
    }
    return copy;
}

void Executor_TweenedCopy::Finish(bool reachEnd) {
    curTween.Kill(reachEnd);
    if (SMAnimationCtr* ctr = animationCtr.Get()) ctr->Stop();
}

void Executor_Move::OnStart() {
    const SAMove* a = GetAction<SAMove>();
    if (!a) return;
    engine::SceneObject* copy = TakeCopy(a->obj, a->anim);
    // TakeCopy has already started the clip, so with an empty list the copy plays it on the spot.
    // front() below needs at least one point.
    if (!copy || a->points.empty()) return;
    copy->GetTransform()->SetPosition(a->points.front());
    curTween = engine::Tweens::Path(copy->GetTransform(), a->points, a->duration, engine::PathType::Linear, 10)
                   .SetEase(engine::Ease::Linear);
}

void Executor_Rotate::OnStart() {
    const SARotate* a = GetAction<SARotate>();
    if (!a) return;
    engine::SceneObject* copy = TakeCopy(a->obj, a->anim);
    if (!copy) return;
    // WorldAxisAdd adds euler to the present rotation: a copy at yaw 90 with euler (0, 90, 0) ends
    // at yaw 180, and (0, 360, 0) is a full turn.
    curTween = engine::Tweens::Rotate(copy->GetTransform(), a->euler, a->duration, engine::RotateMode::WorldAxisAdd)
                   .SetEase(engine::Ease::Linear);
}

// ---- Audio ----

void Executor_Audio::OnStart() {
    const SAAudio* a = GetAction<SAAudio>();
    SMTimeLine* t = timeLine.Get();
    if (!a || !t) return;
    std::shared_ptr<engine::AudioClip> clip = a->clip.empty() ? nullptr : engine::AudioClip::Load(a->clip);
    if (!clip) {
        Fail("no sound \"" + a->clip + "\"");
        return;
    }
    // A source for this action alone, so overlapping sounds do not cut each other off and Finish
    // can remove it without touching another's.
    engine::AudioSource* source = t->Owner()->AddComponent<engine::AudioSource>();
    ad = source;
    source->clip = clip;
    source->loop = a->loopType != SMLoopType::Once;
    // Silent, like every other effect, while sound is switched off.
    source->pitch = orvane::indiegame::SaveDataHelper::GetBool("SoundOff", false) ? 0.f : 1.f;
    // The sound setting was read once, just before; this executor does not follow a change made
    // while the clip plays.
    source->Play();
    // Named like the sound manager's trace lines ("story/hum").
    engine::EventTrace::Emit("sound", a->clip.starts_with("Audio/") ? a->clip.substr(6) : a->clip);
}

void Executor_Audio::Finish() {
    if (engine::AudioSource* source = ad.Get()) {
        source->Stop();
        // Destroys the component only; its owner is the timeline's own object.
        engine::SceneObject::Destroy(source);
    }
    ad = nullptr;
}

// ---- CameraFocus ----

void Executor_CameraFocus::OnStart() {
    const SACameraFocus* a = GetAction<SACameraFocus>();
    if (!a) return;
    SMCameraCtr* cam = SMCameraCtr::Create(timeLine.Get());
    if (!cam) return;
    if (a->cameraType == SACameraFocusType::Postion) {
        cam->GetTransform()->SetPosition({a->pos.x, 0, a->pos.z});
        return;
    }
    SMTimeLine* t = timeLine.Get();
    engine::SceneObject* copy = t ? t->GetRuntimeObj(ObjId(a->obj)) : nullptr;
    if (!copy) {
        engine::Log::Error("SACameraFocus target not find!");
        return;
    }
    cam->Follow(copy->GetTransform());
}

void Executor_CameraFocus::Finish() {
    const SACameraFocus* a = GetAction<SACameraFocus>();
    // A fixed position sets no follow target, so there is nothing to release.
    if (!a || a->cameraType != SACameraFocusType::Target) return;
    SMCameraCtr* cam = SMCameraCtr::Instance();
    SMTimeLine* t = timeLine.Get();
    if (!cam || !t) return;
    // Only our own target: a later focus may have taken the camera over.
    auto it = t->runtimeObjDict.find(ObjId(a->obj));
    // mine is null when the copy has left the table, as a dontDestroy copy does when its Born
    // action ends.
    engine::Transform* mine = it != t->runtimeObjDict.end() && it->second ? it->second->GetTransform() : nullptr;
    // If focus B starts before focus A ends, followTarget is B's transform, so A's end leaves it
    // alone and B's end releases it. With mine null the owner cannot be told, and the camera is
    // released anyway.
    if (!mine || cam->followTarget.Get() == mine) cam->Follow(nullptr);
}

// ---- CameraMove ----

void Executor_CameraMove::OnStart() {
    const SACameraMove* a = GetAction<SACameraMove>();
    if (!a) return;
    SMCameraCtr* cam = SMCameraCtr::Create(timeLine.Get());
    if (!cam) return;
    engine::Transform* rig = cam->GetTransform();
    switch (a->cameraType) {
    case SACameraMoveType::Move:
        if (a->points.empty()) return;
        rig->SetPosition(a->points.front());
        curTween = engine::Tweens::Path(rig, a->points, a->duration, engine::PathType::Linear, 10);
        break;
    case SACameraMoveType::Roate:
        // Here euler is the goal, not an amount to add: from yaw 350 to yaw 10 the rig turns 20
        // degrees, not 340.
        curTween = engine::Tweens::Rotate(rig, a->euler, a->duration, engine::RotateMode::Shortest);
        break;
    case SACameraMoveType::Zoom: {
        engine::Camera* camera = SMCameraCtr::Camera();
        if (!camera) {
            Fail("the story camera has no camera to zoom");
            return;
        }
        // The two functions run during the tween, after OnStart has returned. They test the Ref on
        // each call, so with the camera gone the getter gives 0 and the setter does nothing.
        engine::Ref<engine::Camera> ref = camera;
        curTween = engine::Tweens::To<float>([ref] { return ref ? ref->orthographicSize : 0.f; },
                                             [ref](float v) { if (ref) ref->orthographicSize = v; }, a->size,
                                             a->duration)
                       .SetTarget(camera);
        break;
    }
    }
    curTween.SetEase(engine::Ease::Linear);
}

// ---- Particle ----

void Executor_Particle::OnStart() {
    const SAParticle* a = GetAction<SAParticle>();
    if (!a) return;
    engine::SceneObject* copy = RequireCopy(a->obj);
    if (!copy) return;
    obj = copy;
    engine::ParticleSystem* ps = copy->GetComponentInChildren<engine::ParticleSystem>(true);
    if (!ps) {
        Fail("model \"" + a->obj + "\" has no particle system");
        return;
    }
    ps->Play();
}

void Executor_Particle::Finish() {
    engine::SceneObject* copy = obj.Get();
    if (!copy) return;
    // Looked up again because OnStart keeps only the copy. obj is set even when no particle system
    // was found, so the copy is hidden in that case too.
    if (engine::ParticleSystem* ps = copy->GetComponentInChildren<engine::ParticleSystem>(true)) ps->Stop();
    copy->SetActive(false);
}

// ---- Talk ----

namespace {
// The talk line on screen now: a line ending must not close the next one.
const Executor_Talk* g_talking = nullptr;
}  // namespace

Executor_Talk::~Executor_Talk() {
    // Clears the pointer so that it cannot dangle or match a later executor placed at the same
    // address.
    if (g_talking == this) g_talking = nullptr;
}

void Executor_Talk::OnStart() {
    const SATalk* a = GetAction<SATalk>();
    if (!a) return;
    using orvane::indiegame::UI_Localization;
    // Returning here leaves shown_ false, so Finish will not close a panel this line never opened.
    if (!UI_Localization::textDict.contains(a->text)) {
        Fail("no text \"" + a->text + "\" in the current language");
        return;
    }
    orvane::indiegame::UIManager* ui = orvane::indiegame::UIManager::Instance();
    if (!ui) return;
    ui->ShowUI("UI_Talk", orvane::indiegame::TalkData{a->text, a->duration});
    shown_ = true;
    g_talking = this;
}

// When lines A and B overlap, B's start sets g_talking to B, so A's end returns at the second test
// and leaves the panel up; B's end closes it. shown_ makes a second call do nothing.
void Executor_Talk::Finish() {
    if (!shown_) return;
    shown_ = false;
    if (g_talking != this) return;
    g_talking = nullptr;
    if (orvane::indiegame::UIManager* ui = orvane::indiegame::UIManager::Existing()) ui->CloseUI("UI_Talk");
}

// ---- registration ----

namespace {
// Registers E as a kind of SMExecutor with the one constructor that the classes here inherit from
// it.
template <class E>
void Register(const char* name) {
    common::ClassRegistry::Instance()
        .Register<E, SMExecutor>(std::string("pellum.storymaker.") + name)
        .template Constructor<std::shared_ptr<SMAction>, SMTimeLine*>();
}
}  // namespace

// The strings are separate from the class names: renaming a class leaves its registered name as it
// was, and a new executor needs its own line here.
void RegisterExecutors() {
    Register<Executor_Born>("Executor_Born");
    Register<Executor_Animation>("Executor_Animation");
    Register<Executor_Move>("Executor_Move");
    Register<Executor_Rotate>("Executor_Rotate");
    Register<Executor_Audio>("Executor_Audio");
    Register<Executor_CameraFocus>("Executor_CameraFocus");
    Register<Executor_CameraMove>("Executor_CameraMove");
    Register<Executor_Particle>("Executor_Particle");
    Register<Executor_Talk>("Executor_Talk");
}

}  // namespace pellum::storymaker
