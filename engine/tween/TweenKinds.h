/*
 * Supplies the concrete tweens that the runner drives through TweenCore. Start calls Begin to
 * capture whatever starting state a kind needs, then may ask Distance to turn a speed into
 * seconds, so Begin has to come first. After that an eased fraction reaches Apply, which writes to
 * the target. A sequence instead owns a list of child tweens and callbacks and takes over the
 * handling of elapsed time.
 */
#pragma once
// Tween records for values, transforms, paths and sequences (module-private).
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace engine::tween_detail {

inline float LerpValue(float a, float b, float f) { return a + (b - a) * f; }
inline Vector2 LerpValue(Vector2 a, Vector2 b, float f) { return a + (b - a) * f; }
inline Vector3 LerpValue(Vector3 a, Vector3 b, float f) { return a + (b - a) * f; }
inline Vector4 LerpValue(Vector4 a, Vector4 b, float f) {
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.w + (b.w - a.w) * f};
}
inline Color LerpValue(Color a, Color b, float f) { return a + (b - a) * f; }

inline double DistanceOf(float a, float b) { return std::fabs(b - a); }
inline double DistanceOf(Vector2 a, Vector2 b) { return (b - a).Magnitude(); }
inline double DistanceOf(Vector3 a, Vector3 b) { return (b - a).Magnitude(); }
inline double DistanceOf(Vector4 a, Vector4 b) {
    double x = b.x - a.x, y = b.y - a.y, z = b.z - a.z, w = b.w - a.w;
    return std::sqrt(x * x + y * y + z * z + w * w);
}
inline double DistanceOf(Color a, Color b) { return DistanceOf(Vector4(a.r, a.g, a.b, a.a), Vector4(b.r, b.g, b.b, b.a)); }

template <class T>
struct ValueTween : TweenCore {
    std::function<T()> get;
    std::function<void(T)> set;
    T from{}, to{};
    void Begin() override {
        // Read when the tween starts, not when it is made, so a delayed tween sets out from the
        // value current after the delay. Without a getter it starts from T{}.
        if (get) from = get();
    }
    double Distance() const override { return DistanceOf(from, to); }
    void Apply(float f) override {
        if (set) set(LerpValue(from, to, f));
    }
};

struct RotateTween : TweenCore {
    Transform* transform = nullptr;  // valid while the link lives
    bool local = false;
    RotateMode mode = RotateMode::Shortest;
    Vector3 euler;
    bool lookAt = false;
    Vector3 point, up = Vector3::Up();
    Quaternion from, to;
    void Begin() override;
    double Distance() const override;
    void Apply(float f) override;
};

struct PathTween : TweenCore {
    Transform* transform = nullptr;
    bool local = false;
    TweenPath path;
    double Distance() const override { return path.Length(); }
    void Apply(float f) override;
};

struct SequenceCore : TweenCore {
    struct Item {
        double at = 0;
        std::unique_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool started = false;
        bool done = false;
    };
    std::vector<Item> items;  // by start time, then insertion order
    double length = 0;
    double lastStart = 0;

    SequenceCore() {
        kind = TweenKind::Sequence;
        ease = Ease::Linear;
    }
    void Add(Item item, double itemLength);
    // The sequence has no value of its own to write. The base RewindValues works through Apply, so
    // with this one empty it needs its own override.
    void Apply(float) override {}
    void GotoElapsed(double t) override;
    void RewindValues() override;
};

}  // namespace engine::tween_detail
