/*
 * Checks how JSON templates and scenes become live objects: field values, references, nesting,
 * switching scenes and lookup. The fixture registers two component types, then gives a fresh
 * EngineHarness one template and two scenes, so a test only has to load by name and look at the
 * result. Log text is part of what is tested, because bad data is reported there while loading
 * carries on.
 */
#include "engine/core/FieldCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::EngineHarness;

namespace {

// One field for each kind of value the template supplies: number, text, vector, list, object
// reference and component reference. The initialisers are what remains when a key is absent or its
// value is refused.
struct Door : Component {
    float speed = 1;
    std::string label;
    Vector3 offset;
    std::vector<int> codes;
    Ref<SceneObject> handle;
    Ref<Transform> hinge;
    // Stays -1 until Awake runs, which tells "never woken" apart from "woken with the default
    // speed 1" and "woken with the template's speed 3".
    int awakeSawSpeed = -1;
    void Awake() override { awakeSawSpeed = static_cast<int>(speed); }
};

struct Keeper : Component {
    // Static, because the count must be readable after the component itself is gone.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// Runs before each test, so the same names are registered again and again in one process. The
// strings are the ones the JSON uses, as component "type" and as field keys.
void RegisterTestTypes() {
    auto& r = TypeRegistry::Instance();
    r.Register<Door>("test.Door")
        .Field("speed", &Door::speed)
        .Field("label", &Door::label)
        .Field("offset", &Door::offset)
        .Field("codes", &Door::codes)
        .Field("handle", &Door::handle)
        .Field("hinge", &Door::hinge);
    r.Register<Keeper>("test.Keeper");
}

// Reference paths start below the template's root, so "Frame/Handle" means the grandchild. handle
// wants a SceneObject and hinge a Transform, yet both are written as a path. Handle is inactive,
// which shows that references reach inactive objects too.
const char* kDoorTemplate = R"({
  "name": "Door", "layer": 8,
  "components": [ { "type": "test.Door", "speed": 3, "label": "front", "offset": [1, 2, 3],
                    "codes": [4, 5], "handle": {"ref": "Frame/Handle"}, "hinge": {"ref": "Frame"} } ],
  "children": [ { "name": "Frame", "position": [0, 1, 0],
                  "children": [ { "name": "Handle", "active": false } ] } ]
})";

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        h.AddTemplate("Interact/Door", kDoorTemplate);
        h.AddScene("Boot", R"({"roots":[{"name":"Keep","components":[{"type":"test.Keeper"}]},{"name":"Temp"}]})");
        // The Door2 entry replaces the template's name and position only; its speed of 3 still
        // comes from the template.
        h.AddScene("Level-1-1", R"({"roots":[{"name":"Floor"},{"template":"Interact/Door","name":"Door2","position":[5,0,0]}]})");
        // The counter outlives the fixture, so keepers destroyed in an earlier test would
        // otherwise be counted here.
        Keeper::destroyed = 0;
    }
    EngineHarness h;
};

}  // namespace

// Awake copies speed, so 3 in the copy proves that the fields were filled before Awake ran, and -1
// in the template proves that Awake did not run there.
TEST_F(Scenes, TemplateFillsFieldsAndResolvesReferencesBeforeAwake) {
    SceneObject* tmpl = h.engine.LoadTemplate("Interact/Door");
    ASSERT_NE(tmpl, nullptr);
    auto* asset = tmpl->GetComponent<Door>();
    EXPECT_EQ(asset->awakeSawSpeed, -1) << "template objects never run steps";
    SceneObject* copy = SceneObject::Instantiate(tmpl);
    auto* d = copy->GetComponent<Door>();
    EXPECT_EQ(copy->Name(), "Door");
    EXPECT_EQ(copy->Layer(), 8);
    EXPECT_EQ(d->awakeSawSpeed, 3);
    EXPECT_EQ(d->label, "front");
    EXPECT_EQ(d->offset, Vector3(1, 2, 3));
    EXPECT_EQ(d->codes, (std::vector<int>{4, 5}));
    // References point into the copy, not into the template.
    ASSERT_TRUE(d->handle);
    // Handle's parent is Frame and Frame's parent is the root, so two steps up must reach the
    // copy's own transform.
    EXPECT_EQ(d->handle->GetTransform()->Parent()->Parent(), copy->GetTransform());
    EXPECT_FALSE(d->handle->ActiveSelf());
    EXPECT_EQ(d->hinge.Get(), copy->GetTransform()->Find("Frame"));
}

// An unknown template gives null and no log line, unlike an unknown scene, which is logged as an
// error.
TEST_F(Scenes, MissingTemplateIsEmptyWithoutLog) {
    EXPECT_EQ(h.engine.LoadTemplate("Interact/Nothing"), nullptr);
    EXPECT_TRUE(h.log.Lines().empty());
}

// A template met again while it is still being built is not expanded a second time. The error
// spells out the chain of names, and the outer template still loads.
TEST_F(Scenes, TemplateThatContainsItselfBuildsOnceWithAnError) {
    // Directly, and through another template.
    h.AddTemplate("Loop", R"({"name":"Loop","children":[{"name":"Inner","template":"Loop"}]})");
    h.AddTemplate("A", R"({"name":"A","children":[{"template":"B"}]})");
    h.AddTemplate("B", R"({"name":"B","children":[{"name":"BackToA","template":"A"}]})");
    SceneObject* loop = h.engine.LoadTemplate("Loop");
    ASSERT_NE(loop, nullptr);
    Transform* inner = loop->GetTransform()->Find("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->ChildCount(), 0) << "the inner copy is left empty";
    EXPECT_TRUE(h.log.Contains("error: Template \"Loop\" contains itself (Loop > Loop)"));
    SceneObject* a = h.engine.LoadTemplate("A");
    ASSERT_NE(a, nullptr);
    // The child of A has no name in the JSON, so it is found as "B", the name its own template
    // gives.
    EXPECT_NE(a->GetTransform()->Find("B/BackToA"), nullptr);
    EXPECT_TRUE(h.log.Contains("error: Template \"A\" contains itself (A > B > A)"));
    // Built once, the templates load from the cache without a new error.
    h.log.Clear();
    EXPECT_EQ(h.engine.LoadTemplate("Loop"), loop);
    EXPECT_TRUE(h.log.Lines().empty());
}

// A bad value, an unknown key and an unknown component type cost one warning each. "fast" is no
// number, so speed keeps its initial 1, while label, which follows it, is still read.
TEST_F(Scenes, BadFieldValuesAreLoggedAndTheRestLoads) {
    h.AddTemplate("Bad", R"({"components":[{"type":"test.Door","speed":"fast","label":"ok","nope":1},{"type":"no.Such"}]})");
    SceneObject* o = SceneObject::Instantiate(h.engine.LoadTemplate("Bad"));
    auto* d = o->GetComponent<Door>();
    EXPECT_EQ(d->speed, 1.f);
    EXPECT_EQ(d->label, "ok");
    EXPECT_TRUE(h.log.Contains("warning: Bad value for field \"speed\""));
    EXPECT_TRUE(h.log.Contains("warning: Unknown field \"nope\""));
    EXPECT_TRUE(h.log.Contains("warning: Unknown component type \"no.Such\""));
}

TEST_F(Scenes, KeepAliveObjectsSurviveSingleLoadsOthersAreDestroyed) {
    SceneManager::LoadScene("Boot");
    SceneObject* keep = SceneObject::Find("Keep");
    keep->DontDestroyOnLoad();
    // A Ref compares equal to null once its object is destroyed, so it can be asked after the
    // load, when a raw pointer would dangle.
    Ref<SceneObject> temp(SceneObject::Find("Temp"));
    SceneManager::LoadScene("Level-1-1");
    EXPECT_TRUE(temp == nullptr);
    EXPECT_EQ(SceneObject::Find("Keep"), keep);
    EXPECT_EQ(Keeper::destroyed, 0);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Level-1-1");
    SceneObject* door = SceneObject::Find("Door2");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetTransform()->Position(), Vector3(5, 0, 0));
    EXPECT_EQ(door->GetComponent<Door>()->speed, 3.f);
}

// Create puts the object into the scene active at that moment, here Boot, so the next single load
// destroys it with the rest.
TEST_F(Scenes, NewObjectsGoToTheActiveSceneAndDieWithIt) {
    SceneManager::LoadScene("Boot");
    Ref<SceneObject> made(SceneObject::Create("_ScenceInteractObjects"));
    EXPECT_EQ(made->GetScene()->Name(), "Boot");
    SceneManager::LoadScene("Level-1-1");
    EXPECT_FALSE(made);
}

// One frame before the end, progress has moved but none of the scene's objects can be found; they
// appear together with isDone.
TEST_F(Scenes, AsyncLoadFinishesAfterAFixedNumberOfFrames) {
    auto op = SceneManager::LoadSceneAsync("Level-1-1");
    h.RunFrames(SceneManager::kAsyncLoadFrames - 1);
    EXPECT_FALSE(op->isDone);
    EXPECT_GT(op->progress, 0.f);
    EXPECT_EQ(SceneObject::Find("Floor"), nullptr);
    h.RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->succeeded);
    EXPECT_NE(SceneObject::Find("Floor"), nullptr);
}

// A load that fails must not unload first: Temp from Boot is still there afterwards.
TEST_F(Scenes, MissingSceneLogsAndKeepsTheLoadedOnes) {
    SceneManager::LoadScene("Boot");
    EXPECT_EQ(SceneManager::LoadScene("Level-9-9"), nullptr);
    EXPECT_TRUE(h.log.Contains("error: Scene 'Level-9-9' couldn't be loaded"));
    EXPECT_NE(SceneObject::Find("Temp"), nullptr);
}

// The component is never touched here; its owner's active flag alone decides whether the search
// sees it.
TEST_F(Scenes, FindOfTypeSeesOnlyActiveObjects) {
    SceneObject* a = SceneObject::Create("a");
    a->AddComponent<Keeper>();
    a->SetActive(false);
    EXPECT_EQ(SceneObject::FindObjectOfType<Keeper>(), nullptr);
    a->SetActive(true);
    EXPECT_NE(SceneObject::FindObjectOfType<Keeper>(), nullptr);
}

// The object holds a Derived and the search asks for Base. Neither type is registered, so the
// match rests on C++ inheritance and not on the registry.
TEST_F(Scenes, ComponentsFoundByBaseClassAndInChildren) {
    struct Base : Component {};
    struct Derived : Base {};
    SceneObject* p = SceneObject::Create("p");
    SceneObject* c = SceneObject::Create("c");
    c->GetTransform()->SetParent(p->GetTransform());
    c->AddComponent<Derived>();
    EXPECT_NE(p->GetComponentInChildren<Base>(), nullptr);
    c->SetActive(false);
    EXPECT_EQ(p->GetComponentInChildren<Base>(), nullptr);
    // Passing true widens the search to inactive objects.
    EXPECT_NE(p->GetComponentInChildren<Base>(true), nullptr);
}

// lives is absent from the JSON and stays 3, and extra matches no field yet does not make the
// overwrite fail. Colour channels are whole numbers, so 255 stays 255 and is not scaled to 1.
TEST_F(Scenes, EngineJsonFormOverwritesOnlyPresentKeys) {
    struct Setting {
        float walk = 1;
        int lives = 3;
        Color32 tint{1, 2, 3, 4};
    };
    TypeRegistry::Instance()
        .RegisterRecord<Setting>("test.Setting")
        .Field("walk", &Setting::walk)
        .Field("lives", &Setting::lives)
        .Field("tint", &Setting::tint);
    Setting s;
    auto json = testing_support::MustParse(R"({"walk":2.5,"tint":{"r":255,"g":0,"b":10,"a":128},"extra":1})");
    ASSERT_TRUE(FromJsonOverwrite(s, *json));
    EXPECT_EQ(s.walk, 2.5f);
    EXPECT_EQ(s.lives, 3);
    EXPECT_EQ(s.tint, Color32(255, 0, 10, 128));
    EXPECT_EQ(ToJson(s)["lives"].AsInt(), 3);
}
