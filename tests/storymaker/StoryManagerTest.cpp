/*
 * Checks when StoryManager starts a story, what it hides meanwhile and how the level goes on
 * afterwards. Init picks the story from the level's name; Trigger then either plays it or calls
 * back at once, while a Position story starts from a check on where the girl stands. The tests
 * move game time and read three records: fades for the black screens, stories for begin, end and
 * level clear, and flow for the next level. Init comes before any Trigger, and templates are added
 * before Init.
 */
#include "StoryTestKit.h"

#include "assets/PlayerAssetManager.h"
#include "game/GameSetting.h"
#include "game/RuntimeGlobalValue.h"
#include "levelmaker/ItemTypes.h"
#include "levelmaker/ScenceInteractObjectManager.h"

using namespace orvane::indiegame;

namespace {

// Sets up the global values the manager reads and records the time of each black-screen show. The
// trace listener captures this fixture and the character pointer is static, so the destructor has
// to undo both before the next test.
class Story : public story_test::StoryTest {
protected:
    Story() {
        pellum::levelmaker::RegisterItemTypes();
        // A fade of one second keeps the expected times simple: a 10 s story starts its fade to
        // black at 9 s.
        GameSetting::Instance().blackScreenTime = 1.f;
        RuntimeGlobalValue::CurrentLevelName = "Level-1-1";
        showId = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "screen.show" && detail == "UI_BlackScreen") fades.push_back(Now());
        });
    }
    ~Story() override {
        engine::EventTrace::RemoveListener(showId);
        pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj = nullptr;
    }
    float Now() const { return static_cast<float>(engine::Time::GameTime()); }

    // A story of one talk-free action lasting `seconds`.
    static std::string StoryOf(const char* trigger, float seconds, bool next = false, const char* extra = "") {
        // The extra text is pasted in right after a field, so it has to begin with its own comma.
        return std::string(R"({"triggerType":")") + trigger + R"(","GotoNextLevel":)" + (next ? "true" : "false") +
               extra + R"(,"actionList":[{"type":"SABorn","obj":"Fig/Walker","duration":)" + std::to_string(seconds) +
               "}]}";
    }

    // The underscore tells it from the kit's Manager(), which these tests use to show and query
    // screens.
    StoryManager* Manager_() { return StoryManager::Instance(); }

    // The girl: a plain object that the position check can see.
    engine::SceneObject* Girl(engine::Vector3 at) {
        engine::SceneObject* g = engine::SceneObject::Create("Girl");
        g->GetTransform()->SetPosition(at);
        // The girl is set in two places, the shared character pointer and the local player of
        // PlayerAssetManager.
        pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj = g;
        PlayerAssetManager::Instance()->SetLocalPlayerObj(g);
        return g;
    }

    std::vector<float> fades;  // game time of each black-screen show
    int showId = 0;
};

TEST_F(Story, ALevelWithoutAStoryCompletesEveryTriggerAtOnce) {
    Manager_()->Init("Level-1-1");
    EXPECT_EQ(Manager_()->storyName, "Story-1-1");
    int done = 0;
    // No frame runs between the triggers and the check, so both callbacks must come from inside
    // Trigger itself.
    Manager_()->Trigger(TriggerType::LevelBegin, [&] { ++done; });
    Manager_()->Trigger(TriggerType::LevelEnd, [&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(fades.empty());
}

TEST_F(Story, AStoryWaitingForItsOwnTriggerLetsOthersThrough) {
    AddStory("Story-1-2", StoryOf("LevelEnd", 3));
    Manager_()->Init("Level-1-2");
    bool begun = false;
    Manager_()->Trigger(TriggerType::LevelBegin, [&] { begun = true; });
    EXPECT_TRUE(begun);
    EXPECT_TRUE(stories.empty());
}

// The first visit plays the 3 s opening and saves it as seen under the story's name. On the second
// visit that flag makes LevelBegin call back at once, and the NoStory asset plays from Init
// without any trigger.
TEST_F(Story, TheOpeningPlaysOnceThenItsCompanionTakesItsPlace) {
    AddStory("Story-1-1", StoryOf("LevelBegin", 3));
    AddStory("NoStory-1-1", R"({"actionList":[{"type":"SATalk","text":"#Chapter","duration":1}]})");
    Manager_()->Init("Level-1-1");
    int done = 0;
    Manager_()->Trigger(TriggerType::LevelBegin, [&] { ++done; });
    ASSERT_EQ(fades.size(), 1u) << "the screen starts black";
    // Together with the 0.2 s below this brackets the end at 3 s: nothing at 2.9 s, everything
    // done by 3.1 s.
    Seconds(2.9f);
    EXPECT_EQ(done, 0) << "the girl waits for the story";
    EXPECT_FALSE(SaveDataHelper::GetBool("Story-1-1", false));
    Seconds(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(SaveDataHelper::GetBool("Story-1-1", false)) << "seen once it completed";
    EXPECT_EQ(fades.size(), 2u) << "and fades in from black into the level";

    // The level again: the story is skipped, its companion plays at Init.
    Frames(1);
    // Both records are emptied so that what follows counts the second visit alone.
    fades.clear();
    stories.clear();
    Manager_()->Init("Level-1-1");
    Manager_()->Trigger(TriggerType::LevelBegin, [&] { ++done; });
    EXPECT_EQ(done, 2) << "at once";
    EXPECT_TRUE(fades.empty());
    Seconds(1.2f);
    EXPECT_EQ(stories, (std::vector<std::string>{"story NoStory-1-1 begin", "story NoStory-1-1 end"}));
}

TEST_F(Story, ALevelEndStoryFadesToBlackOverItsLastSecondThenGoesOn) {
    AddStory("Story-1-2", StoryOf("LevelEnd", 10));
    Manager_()->Init("Level-1-2");
    const float start = Now();
    float completedAt = -1;
    bool seenWhenLeaving = false;
    Manager_()->Trigger(TriggerType::LevelEnd, [&] {
        // The flag is read inside the callback because the order matters: it must already be saved
        // when the level is left.
        completedAt = Now();
        seenWhenLeaving = SaveDataHelper::GetBool("Story-1-2", false);
    });
    Seconds(11.f);
    EXPECT_TRUE(seenWhenLeaving) << "the level is left as seen, whether or not the story's last frame came first";
    // The first show belongs to the start of the story and the second to its end.
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_NEAR(fades[1] - start, 9.f, 0.05f) << "the fade to black starts at 9 s";
    EXPECT_NEAR(completedAt - start, 10.f, 0.05f) << "the next level is asked for at about 10 s";
    EXPECT_TRUE(SaveDataHelper::GetBool("Story-1-2", false));
}

// A 0.4 s story would need its 1 s fade to begin at -0.6 s. It begins at 0 instead, so the
// callback comes at 1 s, after the story's own end.
TEST_F(Story, AStoryShorterThanTheFadeGoesOnOneFadeAfterItsStart) {
    AddStory("Story-1-2", StoryOf("LevelEnd", 0.4f));
    Manager_()->Init("Level-1-2");
    const float start = Now();
    float completedAt = -1;
    int calls = 0;
    Manager_()->Trigger(TriggerType::LevelEnd, [&] { completedAt = Now(); ++calls; });
    Seconds(2.f);
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_NEAR(fades[1] - start, 0.f, 0.05f) << "the fade to black starts at once";
    EXPECT_NEAR(completedAt - start, 1.f, 0.05f);
    // The story's end at 0.4 s must not call back as well.
    EXPECT_EQ(calls, 1);
}

// Offsets are divided by the size and the result is compared with the size again, so the reach is
// the size squared: 2 * 2 = 4 units on x and z, but 1 * 1 = 1 on y. That is why 13.9 is inside and
// a height of 1.05 is not.
TEST_F(Story, TheTriggerBoxReachesTheSizeOnEachLocalAxis) {
    AddStory("Story-2-3", StoryOf("Position", 2, false, R"(,"triggerPos":[10,0,10],"triggerSize":[2,1,2])"));
    Manager_()->Init("Level-2-3");
    EXPECT_TRUE(Manager_()->CheckInTriggerBox({13.9f, 0.5f, 10}));   // local x 1.95
    EXPECT_FALSE(Manager_()->CheckInTriggerBox({14.1f, 0.5f, 10}));  // local x 2.05
    EXPECT_TRUE(Manager_()->CheckInTriggerBox({10, 0.5f, 13.9f}));
    EXPECT_FALSE(Manager_()->CheckInTriggerBox({10, 1.05f, 10}));
}

// Follows one Position story from start to end. While it runs, the girl, the item root and UI_Main
// are all off; afterwards all three are back and the items get one notice.
TEST_F(Story, WalkingIntoThePositionStoryTakesEverythingAwayAndGivesItBack) {
    AddStory("Story-2-3", StoryOf("Position", 2, false, R"(,"triggerPos":[10,0,10],"triggerSize":[2,1,2])"));
    Manager()->ShowUI("UI_Main");
    auto* items = pellum::levelmaker::ScenceInteractObjectManager::Instance();
    engine::Ref<engine::SceneObject> itemRoot = items->allRoot();
    engine::Ref<engine::SceneObject> girl = Girl({0, 0, 0});
    // An item under the root, listening for the notice that it is back.
    struct Patrol : engine::Component {};
    engine::SceneObject* item = engine::SceneObject::Create("Enemy");
    item->GetTransform()->SetParent(itemRoot->GetTransform());
    int restarted = 0;
    item->AddComponent<Patrol>()->OnNotice(StoryManager::kItemsShownNotice, [&](const std::any&) { ++restarted; });
    Manager_()->Init("Level-2-3");
    Seconds(1.5f);
    EXPECT_TRUE(stories.empty()) << "outside the box";
    girl->GetTransform()->SetPosition({11, 0, 10});
    // Long enough for the next position check, but far shorter than the 2 s story, so the hidden
    // state can be seen.
    Seconds(0.25f);
    ASSERT_EQ(stories, (std::vector<std::string>{"story Story-2-3 begin"}));
    EXPECT_FALSE(girl->ActiveSelf());
    EXPECT_FALSE(itemRoot->ActiveSelf());
    EXPECT_FALSE(Manager()->IsShowing("UI_Main"));
    Seconds(2.2f);
    EXPECT_EQ(stories.back(), "story Story-2-3 end");
    EXPECT_TRUE(girl->ActiveSelf());
    EXPECT_TRUE(itemRoot->ActiveSelf());
    EXPECT_TRUE(Manager()->IsShowing("UI_Main"));
    EXPECT_EQ(restarted, 1) << "the items are told they are back";
    EXPECT_TRUE(flow.empty());
    // She still stands in the box, so a check left running would start the story again and add to
    // the two entries.
    Seconds(3.f);
    EXPECT_EQ(stories.size(), 2u) << "the check does not fire again";
}

TEST_F(Story, APositionStoryWithGotoNextLevelEndsTheLevel) {
    AddStory("Story-1-1", StoryOf("Position", 3, true, R"(,"triggerSize":[2,2,2])"));
    Manager()->ShowUI("UI_Main");
    Girl({0, 0, 0});
    Manager_()->Init("Level-1-1");
    Seconds(1.1f);
    ASSERT_EQ(stories.size(), 1u);
    // The story has to be between 2 and 3 s old at this point: the fade has begun but the next
    // level is not yet asked for.
    Seconds(1.9f);
    EXPECT_TRUE(flow.empty());
    EXPECT_EQ(fades.size(), 2u) << "fading to black over the last second";
    Seconds(1.2f);
    EXPECT_EQ(flow, (std::vector<std::string>{"Gaming Start Level-1-2"}));
    // The clear event lands in the same list as the story events, so it is searched for and not
    // expected at a fixed place.
    EXPECT_NE(std::find(stories.begin(), stories.end(), "level.clear Level-1-1"), stories.end());
    EXPECT_FALSE(Manager()->IsShowing("UI_Main")) << "she is not given back";
}

TEST_F(Story, TheCheckWaitsWhileUIMainIsClosed) {
    AddStory("Story-1-1", StoryOf("Position", 1, false, R"(,"triggerSize":[2,2,2])"));
    Girl({0, 0, 0});
    Manager_()->Init("Level-1-1");
    // She stands in the box all this time, so the closed UI_Main is the only thing holding the
    // story back.
    Seconds(2.f);
    EXPECT_TRUE(stories.empty()) << "a tour or the walk-out holds the story";
    Manager()->ShowUI("UI_Main");
    Seconds(0.3f);
    EXPECT_EQ(stories.size(), 1u);
}

TEST_F(Story, AnOpeningThatEndsTheLevelNeverCreatesTheGirl) {
    AddStory("Story-1-1", StoryOf("LevelBegin", 2, true));
    Manager_()->Init("Level-1-1");
    int begun = 0;
    Manager_()->Trigger(TriggerType::LevelBegin, [&] { ++begun; });
    Seconds(3.f);
    // The callback that would let this level begin never comes, because the story leads straight
    // to the next one.
    EXPECT_EQ(begun, 0);
    EXPECT_EQ(flow, (std::vector<std::string>{"Gaming Start Level-1-2"}));
}

// The unknown class becomes a null action and the move names a model that was never added. The
// move still counts for the length, so the callback is due after its 1 s.
TEST_F(Story, ABrokenStoryAlwaysCompletes) {
    AddStory("Story-1-1", R"({"actionList":[{"type":"SAFly"},{"type":"SAMove","obj":"Fig/Ghost","duration":1}]})");
    Manager_()->Init("Level-1-1");
    int done = 0;
    Manager_()->Trigger(TriggerType::LevelBegin, [&] { ++done; });
    Seconds(1.2f);
    EXPECT_EQ(done, 1);
}

}  // namespace
