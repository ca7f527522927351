// The item template pool: one pooled copy per item type, placeholders for
// missing templates, hand-out and recycling.
#include "ItemsHarness.h"
#include "support/ShippedContent.h"

#include "assets/AssetPoolingItem.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

namespace items_test {
namespace {

// The framework builds a new fixture, and with it a new h, for each test. The harness constructor
// resets the component singletons and empties the shared call list, so pool counts and recorded
// calls start over every time.
class PoolTest : public ::testing::Test {
protected:
    ItemsHarness h;
};

TEST_F(PoolTest, EveryTypeIsPooledOnceAndMissingTemplatesGetAnEmptyStandIn) {
    // Water is the one type given a template, so every other type goes down the missing-template
    // path. It has to be added before the pool asks for its templates.
    h.AddTemplate("Interact/Water",
                  R"({"name":"WaterModel","children":[{"name":"Surface","components":[{"type":"engine.MeshFilter","mesh":"Plane"}]}]})");
    InteractAssetManager* pool = InteractAssetManager::Instance();
    // Any number other than 1 serves here: the count of 1 expected for each type below then shows
    // that this argument is not used as a per-type count.
    pool->InitPool(7);
    EXPECT_EQ(pool->PooledCount("Water"), 0u) << "templates arrive with the loader's next pass";
    h.RunFrames(1);

    // Walking the enum's own member table means a newly added item type is checked without
    // touching this test.
    for (const auto& [name, value] : EnumInfo<InteractItemType>::kMembers) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(pool->PooledCount(std::string(name)), 1u) << "minCount does not change the per-type count";
        // Pooled objects hang directly under the pool and are found by type name, which is also
        // how the checks after the loop reach Water and ColorBox.
        engine::Transform* t = pool->GetTransform()->Find(std::string(name));
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->Owner()->GetComponent<ScenceInteractItem>());
        EXPECT_TRUE(t->Owner()->GetComponent<orvane::indiegame::AssetPoolingItem>());
        EXPECT_FALSE(t->Owner()->ActiveSelf());
    }
    // The template's root is named WaterModel, yet the copy is found as Water: the pooled root
    // goes by the type name while the children keep theirs.
    EXPECT_EQ(pool->GetTransform()->Find("Water/Surface") != nullptr, true) << "a template is copied whole";
    EXPECT_TRUE(h.log.Contains("warning: Not Find Resource \"ColorBox\" In pellum.levelmaker.InteractAssetManager."));
    EXPECT_FALSE(h.log.Contains("Not Find Resource \"Water\""));
    EXPECT_EQ(pool->GetTransform()->Find("ColorBox")->ChildCount(), 0) << "the stand-in is empty";
}

TEST_F(PoolTest, GetSIIHandsOutActiveItemsAndRefusesUnknownNames) {
    InteractAssetManager* pool = h.InitItemPool();
    ScenceInteractItem* a = pool->GetSII("Star");
    // The pool starts with one copy per type, so a second request without a recycle in between
    // must still yield a separate object.
    ScenceInteractItem* b = pool->GetSII("Star");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->Owner()->ActiveSelf());
    EXPECT_EQ(a->Owner()->Name(), "Star");
    // Lamp is no item type, so nothing was pooled under it. The caller gets null plus a logged
    // error, and the text is compared exactly as the code spells it.
    EXPECT_EQ(pool->GetSII("Lamp"), nullptr);
    EXPECT_TRUE(h.log.Contains("error: Use No Pooling Ojbect! Name:Lamp"));
}

TEST_F(PoolTest, RecyclingLaterOnlyHidesRecyclingAtOnceEndsAndPools) {
    InteractAssetManager* pool = h.InitItemPool();
    ScenceInteractItem* sii = pool->GetSII("Wall");
    auto ii = std::make_shared<InteractItem>();
    ii->type = InteractItemType::Wall;
    ii->simpleData = "w";
    sii->SetInnerData(ii);
    // SetInnerData has just recorded "Begin w"; clearing the list leaves only what recycling adds.
    Calls().clear();

    pool->RecycleSII(sii, false);
    EXPECT_FALSE(sii->Owner()->ActiveSelf());
    EXPECT_TRUE(Calls().empty());
    // Still 1, the starting count: handing the item out did not lower it, and hiding the item did
    // not add to it.
    EXPECT_EQ(pool->PooledCount("Wall"), 1u);

    // The same item is recycled again, now at once. Its controller is ended, it goes back under
    // the pool's transform, and the count goes from 1 to 2.
    pool->RecycleSII(sii, true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"End w"}));
    EXPECT_EQ(pool->PooledCount("Wall"), 2u);
    EXPECT_EQ(sii->GetTransform()->Parent(), pool->GetTransform());
}

// The game's own templates: every type has one, it reads without a
// complaint, and it carries the children the controllers look up.
TEST_F(PoolTest, TheShippedTemplatesCoverEveryTypeWithTheNamedParts) {
    engine::Resources resources;
    // The shipped content must be in place before InitItemPool, because that call runs the frame
    // in which the templates arrive.
    ASSERT_TRUE(testing_support::UseShippedContent(h.engine, resources, h.root)) << "ctest sets QR_CONTENT";
    InteractAssetManager* pool = h.InitItemPool();
    // rfind with position 0 can only match at the start of the line, so this rejects lines that
    // begin with warning or error and ignores those words further in.
    for (const std::string& line : h.log.Lines())
        EXPECT_EQ(line.rfind("warning", 0) == 0 || line.rfind("error", 0) == 0, false) << line;

    // Type name to the child names it must contain. Names are compared exactly, including the
    // space inside "Xiaoguai_jichu_ Zui".
    const std::map<std::string, std::vector<std::string>> parts{
        {"Enemy", {"Xiaoguai_jichu", "Xiaoguai_jichu_ Zui", "Xiaoguai_jichu_Eye"}},
        {"Enemy_Invisible", {"Xiaoguai_jichu", "Xiaoguai_jichu_ Zui", "Xiaoguai_jichu_Eye"}},
        {"ColorBox", {"AButton", "S03_Box01_Line", "S03_Box01", "S03_Box01_Light"}},
        {"WallSwitch", {"AButton"}}, {"ColorBoxSwitch", {"AButton"}}, {"SlatesSwitch", {"AButton"}},
        {"BodySwitch", {"AButton"}},
        {"Wall", {"GG_LeftDown", "GG_RightDown", "GG_UpLeft", "GG_UpRight"}},
        {"NoBorderWall", {"GG_LeftDown", "GG_RightDown", "GG_UpLeft", "GG_UpRight"}},
        {"StarSlates", {"FloorSwitch", "FloorSwitchLight"}},
        {"Star", {"Network_Point", "Network_Point_Mirror"}}, {"Star2", {"Network_Point", "Network_Point_Mirror"}},
        {"Eye", {"EyeBall"}}, {"EyeClosed", {"EyeBall", "EyeLid"}}, {"Water", {"WaterModel"}},
    };
    for (const auto& [typeName, value] : EnumInfo<InteractItemType>::kMembers) {
        SCOPED_TRACE(std::string(typeName));
        ScenceInteractItem* sii = pool->GetSII(std::string(typeName));
        ASSERT_TRUE(sii);
        auto it = parts.find(std::string(typeName));
        // A type without an entry only has to be handed out successfully; no child names are
        // demanded of it.
        if (it == parts.end()) continue;
        for (const std::string& part : it->second) {
            bool found = false;
            std::vector<engine::Transform*> all;
            // The parts may sit at any depth, so the whole tree is walked from the item's root. It
            // is a std::function because the lambda has to call itself by name.
            std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
                if (t->Owner()->Name() == part) found = true;
                for (engine::Transform* c : t->Children()) walk(c);
            };
            walk(sii->GetTransform());
            EXPECT_TRUE(found) << part;
        }
    }
    // The local resources object ends with this body while h.engine lives on until the fixture is
    // destroyed, so the engine is pointed back at the harness's own content.
    h.engine.SetContentSource(&h.content);
}

}  // namespace
}  // namespace items_test
