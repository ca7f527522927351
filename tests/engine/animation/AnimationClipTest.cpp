/*
 * Exercises clips as data: property names are parsed into a target and a component, clips are read
 * from JSON and written back, and edits must keep curves, events, length and version in step. The
 * JSON tests pass text through a small parse helper into ReadAnimationClip and inspect the result
 * through the clip's accessors. Each test builds its own clips, so none depends on another.
 */
#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Bad JSON marks the test failed but does not end it, since gtest's ASSERT macros need a void
// function. The caller then goes on with a default JsonValue.
JsonValue Parse(const char* text) {
    auto r = ParseJson(text);
    EXPECT_TRUE(r) << r.error;
    return r ? *r.value : JsonValue();
}
}  // namespace

TEST(CurveProperty, NamesMapToTargetsAndComponents) {
    // The component is an index into x, y, z or r, g, b, a, so "_TintColor.a" expects 3. A
    // material name without a suffix is a plain float with component 0.
    struct Case {
        const char* property;
        bool ok;
        CurveTarget target;
        int component;
        const char* material;
    } cases[] = {
        {"localPosition.x", true, CurveTarget::LocalPosition, 0, ""},
        {"localEulerAngles.y", true, CurveTarget::LocalEuler, 1, ""},
        {"localScale.z", true, CurveTarget::LocalScale, 2, ""},
        {"material._Alpha", true, CurveTarget::MaterialFloat, 0, "_Alpha"},
        {"material._TintColor.a", true, CurveTarget::MaterialColor, 3, "_TintColor"},
        {"localPosition.w", false, CurveTarget::None, 0, ""},
        {"localPosition", false, CurveTarget::None, 0, ""},
        {"material.", false, CurveTarget::None, 0, ""},
        {"material._TintColor.q", false, CurveTarget::None, 0, ""},
        {"m_IsActive", false, CurveTarget::None, 0, ""},
    };
    for (const Case& c : cases) {
        CurveTarget t = CurveTarget::None;
        int comp = 0;
        std::string mat;
        EXPECT_EQ(ParseCurveProperty(c.property, t, comp, mat), c.ok) << c.property;
        // A refused name promises nothing about its outputs, so the remaining columns of those
        // rows are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(t, c.target) << c.property;
        EXPECT_EQ(comp, c.component) << c.property;
        EXPECT_EQ(mat, c.material) << c.property;
    }
}

TEST(AnimationClipJson, ReadsScalarAndVectorCurvesEventsAndDefaultLength) {
    LogCapture log;
    AnimationClip clip;
    // A key is [time, value], or [time, x, y, z] when the property names no component. The read
    // must still succeed although two curves and one event here are unusable.
    ASSERT_TRUE(ReadAnimationClip(clip, Parse(R"({
        "name": "Go", "wrapMode": 2,
        "curves": [
          {"path": "Body/LeftLeg", "property": "localEulerAngles.x", "keys": [[0, 0], [0.5, 30], [1.2, 0]]},
          {"path": "Body", "property": "localPosition", "keys": [[0, 0, 1, 0], [0.6, 0, 2, 0]]},
          {"path": "", "property": "m_Bogus", "keys": [[0, 1]]},
          {"path": "", "property": "localScale.x", "keys": "not keys"}],
        "events": [{"time": 0.7176, "functionName": "OnWalkEffect", "stringParameter": "Bip001 L Toe0"},
                   {"time": 0.1524, "functionName": "OnWalkEffect", "stringParameter": "Bip001 R Toe0"},
                   {"time": 0.3}]})")));
    EXPECT_EQ(clip.name, "Go");
    EXPECT_EQ(clip.wrapMode, WrapMode::Loop);
    // The vector form gives three curves; the bad entries are skipped with a line each.
    ASSERT_EQ(clip.Curves().size(), 4u);
    // The JSON gives no length, so it comes from the latest key: 1.2 on the leg curve, against 0.6
    // on the body curve.
    EXPECT_FLOAT_EQ(clip.Length(), 1.2f);
    EXPECT_TRUE(log.Contains("warning: Animation clip 'Go': cannot animate property 'm_Bogus'"));
    EXPECT_TRUE(log.Contains("bad keys for '' localScale.x"));
    EXPECT_TRUE(log.Contains("event without time or function name skipped"));
    // The vector curve is stored as one curve per component, each under its own suffixed name, so
    // the y part is looked up as "localPosition.y".
    const ClipCurve* y = nullptr;
    for (const ClipCurve& c : clip.Curves())
        if (c.property == "localPosition.y") y = &c;
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->path, "Body");
    EXPECT_FLOAT_EQ(y->curve.Evaluate(0.6f), 2.f);
    // Events come out sorted by time.
    ASSERT_EQ(clip.Events().size(), 2u);
    EXPECT_FLOAT_EQ(clip.Events()[0].time, 0.1524f);
    EXPECT_EQ(clip.Events()[0].stringParameter, "Bip001 R Toe0");
}

TEST(AnimationClipJson, WrittenFormReadsBackTheSameClip) {
    AnimationClip clip("Run");
    clip.wrapMode = WrapMode::ClampForever;
    clip.SetLength(0.9f);
    clip.SetCurve("Body", "localScale.y", AnimationCurve::Linear(0, 1, 0.9f, 2));
    clip.SetCurve("", "material._TintColor.a", AnimationCurve::Linear(0, 1, 0.5f, 0));
    clip.AddEvent({0.048f, "OnRunEffect", "Bip001 R Toe0"});
    AnimationClip back;
    ASSERT_TRUE(ReadAnimationClip(back, WriteAnimationClip(clip)));
    EXPECT_EQ(back.name, "Run");
    EXPECT_EQ(back.wrapMode, WrapMode::ClampForever);
    EXPECT_FLOAT_EQ(back.Length(), 0.9f);
    ASSERT_EQ(back.Curves().size(), 2u);
    // The curve rises from 1 to 2 over 0.9 seconds, so halfway, at 0.45, it must give 1.5.
    EXPECT_FLOAT_EQ(back.Curves()[0].curve.Evaluate(0.45f), 1.5f);
    EXPECT_EQ(back.Events(), clip.Events());
}

TEST(AnimationClip, EqualEventsAreKeptOnceAndCurvesReplaceOrRemove) {
    AnimationClip clip("Go");
    EXPECT_TRUE(clip.AddEvent({0.5f, "OnWalkEffect", "L"}));
    EXPECT_FALSE(clip.AddEvent({0.5f, "OnWalkEffect", "L"}));
    // Only the string parameter differs from the first event, which is enough to make it a
    // separate one.
    EXPECT_TRUE(clip.AddEvent({0.5f, "OnWalkEffect", "R"}));
    EXPECT_EQ(clip.Events().size(), 2u);

    uint64_t v0 = clip.Version();
    clip.SetCurve("A", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    // The same path and property replace the earlier curve instead of adding a second, and the
    // length follows the new last key, from 1 to 2.
    clip.SetCurve("A", "localPosition.x", AnimationCurve::Linear(0, 0, 2, 4));
    EXPECT_EQ(clip.Curves().size(), 1u);
    EXPECT_FLOAT_EQ(clip.Length(), 2.f);
    // Setting an empty curve is how a curve is removed.
    clip.SetCurve("A", "localPosition.x", AnimationCurve());
    EXPECT_TRUE(clip.Curves().empty());
    EXPECT_NE(clip.Version(), v0);
    // Copies are distinct curve sets for cached bindings.
    AnimationClip copy = clip;
    // Both clips are without curves at this point, so the version identifies the clip object and
    // not its content.
    EXPECT_NE(copy.Version(), clip.Version());
}
