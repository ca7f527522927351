#pragma once
// The executors of the nine story actions, registered in the class registry
// as "pellum.storymaker.Executor_<action without SA>" with the constructor
// (std::shared_ptr<SMAction>, SMTimeLine*). What each does is written at
// its operations; all of them run on the story clock (scaled game time).
#include "storymaker/SMExecutor.h"

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class SceneObject;
}

namespace pellum::storymaker {

class SMAnimationCtr;

// Shows the copy of `obj` (made from its template the first time) at pos and
// euler, playing `anim` as its default clip. On completion or cancel: a
// dontDestroy copy leaves the runtime table and stays in the level; any
// other copy is deactivated (the timeline destroys it at the end).
class Executor_Born : public SMExecutor {
public:
    using SMExecutor::SMExecutor;
    engine::Ref<engine::SceneObject> obj;
    engine::Ref<SMAnimationCtr> animationCtr;
    bool dontDestroy = false;
    int id = 0;
    void OnStart() override;
    void OnComplete() override { Finish(); }
    void OnCancel() override { Finish(); }

private:
    void Finish();
    bool finished_ = false;
};

// Plays `anim` on a born copy (looping unless loopType is Once); back to
// the copy's default clip at the end.
class Executor_Animation : public SMExecutor {
public:
    using SMExecutor::SMExecutor;
    engine::Ref<SMAnimationCtr> animationCtr;
    void OnStart() override;
    void OnComplete() override { Finish(); }
    void OnCancel() override { Finish(); }

private:
    void Finish();
};

// Move and rotate: a born copy driven by one tween while `anim` loops on it.
// At the action's end the tween is run to its end (it runs a frame behind
// the story clock); cancelled, the copy stays where it is.
class Executor_TweenedCopy : public SMExecutor {
public:
    using SMExecutor::SMExecutor;
    engine::Ref<engine::SceneObject> obj;
    engine::Tween curTween;
    engine::Ref<SMAnimationCtr> animationCtr;
    void OnComplete() override { Finish(true); }
    void OnCancel() override { Finish(false); }

protected:
    // The born copy `name` with `anim` looping on it (when given); null,
    // after the failure is logged, when there is no such copy.
    engine::SceneObject* TakeCopy(const std::string& name, const std::string& anim);

private:
    void Finish(bool reachEnd);
};

// Puts a born copy at points[0] and moves it along straight segments
// through every point over the duration, playing `anim`.
class Executor_Move : public Executor_TweenedCopy {
public:
    using Executor_TweenedCopy::Executor_TweenedCopy;
    void OnStart() override;
};

// Turns a born copy by `euler` degrees about the world axes over the
// duration, playing `anim`; the full turn is reached at the action's end.
class Executor_Rotate : public Executor_TweenedCopy {
public:
    using Executor_TweenedCopy::Executor_TweenedCopy;
    void OnStart() override;
};

// Plays `clip` on a source of its own on the timeline's object, looping
// unless loopType is Once, silent (pitch 0) while sound is switched off.
// Traced as "sound" with the path below Audio/, like the sound manager's.
class Executor_Audio : public SMExecutor {
public:
    using SMExecutor::SMExecutor;
    engine::Ref<engine::AudioSource> ad;
    void OnStart() override;
    void OnComplete() override { Finish(); }
    void OnCancel() override { Finish(); }

private:
    void Finish();
};

// Target: the story camera follows a born copy until the action ends.
// Postion: the rig is put at (pos.x, 0, pos.z) and stays.
class Executor_CameraFocus : public SMExecutor {
public:
    using SMExecutor::SMExecutor;
    void OnStart() override;
    void OnComplete() override { Finish(); }
    void OnCancel() override { Finish(); }

private:
    void Finish();
};

// Move: the rig along straight segments through `points`; Roate: the rig to
// `euler` the shortest way; Zoom: the camera's orthographic size to `size`.
// Over the duration, linear; reached at the action's end; cancelled, the
// camera stays where the tween left it.
class Executor_CameraMove : public SMExecutor {
public:
    using SMExecutor::SMExecutor;
    engine::Tween curTween;
    void OnStart() override;
    void OnComplete() override { curTween.Kill(true); }
    void OnCancel() override { curTween.Kill(); }
};

// Plays the first particle system on a born copy or below it; stops it and
// hides the copy at the end.
class Executor_Particle : public SMExecutor {
public:
    using SMExecutor::SMExecutor;
    engine::Ref<engine::SceneObject> obj;
    void OnStart() override;
    void OnComplete() override { Finish(); }
    void OnCancel() override { Finish(); }

private:
    void Finish();
};

// Shows UI_Talk with the localised line for `text` for the duration; closes
// it at the end, or with the story.
class Executor_Talk : public SMExecutor {
public:
    using SMExecutor::SMExecutor;
    ~Executor_Talk() override;
    void OnStart() override;
    void OnComplete() override { Finish(); }
    void OnCancel() override { Finish(); }

private:
    void Finish();
    bool shown_ = false;
};

// Registers the nine executor classes in the class registry.
void RegisterExecutors();

}  // namespace pellum::storymaker
