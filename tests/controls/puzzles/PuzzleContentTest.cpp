// The shipped puzzle content holds what the controllers wait for and look
// up: the girl's push and lever clips at the lengths the routines wait,
// the lever's animator state playing on real time (the game stands while
// it plays), each template's materials with the properties the controllers
// animate, the box's own solid collider, and the tuning values.
#include "support/FileText.h"

#include "engine/codec/Json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using engine::JsonValue;

std::string Content() {
    const char* c = std::getenv("QR_CONTENT");
    return c ? c : "content";
}

JsonValue Load(const std::string& rel) {
    auto r = engine::ParseJson(testing_support::Slurp(Content() + "/Resources/" + rel + ".json"));
    EXPECT_TRUE(r) << rel << ": " << r.error;
    return r ? *r.value : JsonValue{};
}

// The first object named `name` at or below `o` (depth first), or null.
const JsonValue* Child(const JsonValue& o, const std::string& name) {
    if (o["name"].AsString() == name) return &o;
    for (const JsonValue& c : o["children"].AsArray())
        if (const JsonValue* f = Child(c, name)) return f;
    return nullptr;
}

const JsonValue* Component(const JsonValue& o, const std::string& type) {
    for (const JsonValue& c : o["components"].AsArray())
        if (c["type"].AsString() == type) return &c;
    return nullptr;
}

// The first material of the object's renderer (a single material or a list).
const JsonValue* Material(const JsonValue& o) {
    for (const char* t : {"engine.MeshRenderer", "engine.SkinnedMeshRenderer"})
        if (const JsonValue* r = Component(o, t)) {
            const JsonValue& m = (*r)["materials"];
            if (m.IsObject()) return &m;
            if (!m.AsArray().empty()) return &m.AsArray().front();
        }
    return nullptr;
}

TEST(PuzzleContentTest, TheGirlHasThePushAndLeverClipsAtTheLengthsTheRoutinesWait) {
    JsonValue girl = Load("Player/Girl");
    std::function<const JsonValue*(const JsonValue&)> animation = [&](const JsonValue& o) -> const JsonValue* {
        if (const JsonValue* a = Component(o, "engine.Animation")) return a;
        for (const JsonValue& c : o["children"].AsArray())
            if (const JsonValue* a = animation(c)) return a;
        return nullptr;
    };
    const JsonValue* anim = animation(girl);
    ASSERT_TRUE(anim);
    auto clip = [&](const std::string& name) -> const JsonValue* {
        for (const JsonValue& c : (*anim)["clips"].AsArray())
            if (c["name"].AsString() == name) return &c;
        return nullptr;
    };
    struct Want {
        const char* name;
        double minLength, maxLength;
        bool loops;
    };
    // The push start waits 1.667 s; the push end plays at speed 2 for 0.8 s;
    // the lever pull plays once; the approach walk and the push cycle loop.
    const Want wants[] = {{"PushStart", 1.6, 1.75, false}, {"PushEnd", 1.6, 2.0, false}, {"PushCycle", 0.4, 3, true},
                          {"Open", 0.7, 2.5, false},       {"Go", 0.3, 3, true},        {"Idel", 0.5, 10, true}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.name);
        const JsonValue* c = clip(w.name);
        ASSERT_TRUE(c);
        EXPECT_GE((*c)["length"].AsNumber(), w.minLength);
        EXPECT_LE((*c)["length"].AsNumber(), w.maxLength);
        EXPECT_EQ((*c)["wrapMode"].AsNumber() == 2, w.loops) << "wrapMode " << (*c)["wrapMode"].AsNumber();
    }
}

TEST(PuzzleContentTest, LeversPlayTheirOpenStateOnRealTime) {
    for (const char* lever : {"WallSwitch", "ColorBoxSwitch", "SlatesSwitch"}) {
        SCOPED_TRACE(lever);
        JsonValue t = Load(std::string("Interact/") + lever);
        std::function<const JsonValue*(const JsonValue&)> animator = [&](const JsonValue& o) -> const JsonValue* {
            if (const JsonValue* a = Component(o, "engine.Animator")) return a;
            for (const JsonValue& c : o["children"].AsArray())
                if (const JsonValue* a = animator(c)) return a;
            return nullptr;
        };
        const JsonValue* a = animator(t);
        ASSERT_TRUE(a);
        EXPECT_EQ((*a)["updateMode"].AsNumber(), 2) << "real time";
        bool state = false, clip = false;
        for (const JsonValue& s : (*a)["states"].AsArray()) state |= s["name"].AsString() == "S02_Box01_Switch_AniOpen";
        for (const JsonValue& c : (*a)["clips"].AsArray()) clip |= c["name"].AsString() == "S02_Box01_Switch_AniOpen";
        EXPECT_TRUE(state);
        EXPECT_TRUE(clip);
        EXPECT_TRUE(Child(t, "AButton"));
        // Its trigger volume is where she can use it.
        const JsonValue* box = Component(t, "engine.BoxCollider");
        ASSERT_TRUE(box);
        EXPECT_TRUE((*box)["isTrigger"].AsBool());
    }
}

TEST(PuzzleContentTest, EveryAnimatedMaterialHasItsProperty) {
    struct Part {
        const char* templ;
        const char* child;
        const char* property;
    };
    const Part parts[] = {
        {"ColorBox", "S03_Box01_Line", "_Line"},
        {"ColorBox", "S03_Box01_Light", "_TintColor"},
        {"ColorBox", "S03_Box01", "_Color"},
        {"Wall", nullptr, "_Line"},
        {"NoBorderWall", nullptr, "_Line"},
        {"StarSlates", "FloorSwitchLight", "_TintColor"},
        {"Star", "Network_Point_Mirror", "_TintColor"},
        {"Star2", "Network_Point_Mirror", "_TintColor"},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(std::string(p.templ) + "/" + (p.child ? p.child : "skinned mesh") + " " + p.property);
        JsonValue t = Load(std::string("Interact/") + p.templ);
        const JsonValue* o = nullptr;
        if (p.child) {
            o = Child(t, p.child);
        } else {
            // The wall's border is on its first skinned mesh.
            std::function<const JsonValue*(const JsonValue&)> skinned = [&](const JsonValue& n) -> const JsonValue* {
                if (Component(n, "engine.SkinnedMeshRenderer")) return &n;
                for (const JsonValue& c : n["children"].AsArray())
                    if (const JsonValue* f = skinned(c)) return f;
                return nullptr;
            };
            o = skinned(t);
        }
        ASSERT_TRUE(o);
        const JsonValue* m = Material(*o);
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->Find(p.property) != nullptr);
    }
}

TEST(PuzzleContentTest, TheColourBoxHasASolidBodyInsideItsTriggerVolume) {
    JsonValue t = Load("Interact/ColorBox");
    const JsonValue* volume = Component(t, "engine.BoxCollider");
    ASSERT_TRUE(volume);
    EXPECT_TRUE((*volume)["isTrigger"].AsBool());
    const JsonValue* body = Child(t, "S03_Box01");
    ASSERT_TRUE(body);
    const JsonValue* solid = Component(*body, "engine.BoxCollider");
    ASSERT_TRUE(solid);
    EXPECT_FALSE((*solid)["isTrigger"].AsBool());
    // She pushes from inside the volume: it reaches past the body on every side.
    const float bodyHalf = (*body)["scale"].AsArray()[0].AsFloat() * 0.5f;
    EXPECT_GT((*volume)["size"].AsArray()[0].AsFloat() * 0.5f, bodyHalf + 0.3f);
    EXPECT_GT((*volume)["size"].AsArray()[2].AsFloat() * 0.5f, bodyHalf + 0.3f);
}

TEST(PuzzleContentTest, TheSettingsHoldEveryPuzzleTuningValue) {
    JsonValue s = Load("Config/GameSetting");
    for (const char* key : {"colorBoxMoveSpeed", "colorBoxMergeDistance", "colorBoxMergeSpeed", "colorBoxHide_R",
                            "colorBoxHide_G", "colorBoxHide_B", "slatesBaseTime", "cameraMoveSpeed", "floatAJumpTime",
                            "floatAJumpInterval", "playerTurnSpeed", "playerWalkSpeed"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(s.Find(key));
        EXPECT_GT(s[key].AsNumber(), 0);
    }
    // A merge starts before the pushed box's body reaches the other's centre
    // and after the two bodies overlap.
    EXPECT_LT(s["colorBoxMergeDistance"].AsNumber(), 1.4);
    EXPECT_LE(s["colorBoxHide_R"].AsNumber(), 255);
}

}  // namespace
