/*
 * Checks how story JSON becomes an SMAssets with its list of actions, and what is logged when a
 * part of it is bad. The parsing tests hand a raw string to SMAssets::Parse with a story name,
 * which comes back in the log lines; LoadFile instead finds the JSON by name among the templates
 * held in memory. A bad action costs only its own slot, while a bad root or triggerType gives no
 * asset. The last test needs no JSON and checks the name and description tables of SMTools.
 */
#include "StoryTestKit.h"

#include "storymaker/SMAssets.h"
#include "storymaker/SMTools.h"

using namespace pellum::storymaker;

namespace {

class Assets : public story_test::StoryTest {};

// The JSON mixes the forms the parser has to accept: enums by member name or by number, vectors as
// an array or as an x/y/z object, and class names with or without the namespace.
TEST_F(Assets, ReadsTheFieldsOfTheAssetAndOfEachActionClass) {
    auto a = SMAssets::Parse(R"({"triggerType":"Position","length":12,"GotoNextLevel":true,
        "triggerPos":[10,0,10],"triggerEuler":{"x":0,"y":45,"z":0},"triggerSize":[2,1,2],
        "actionList":[
          {"type":"SABorn","startTime":1,"duration":3,"obj":"Fig/Walker","pos":[1,2,3],"euler":[0,90,0],"anim":"Idle","dontDestroy":true},
          null,
          {"type":"pellum.storymaker.SAMove","loopType":"Restart","obj":"Fig/Walker","points":[[0,0,0],[1,0,0]]},
          {"type":"SACameraMove","cameraType":"Zoom","size":3.5},
          {"type":"SACameraFocus","cameraType":1,"pos":[4,0,5]},
          {"type":"SATalk","text":"#Line","layout":"Center"}]})",
                             "Story-2-3");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "Story-2-3");
    EXPECT_EQ(a->triggerType, TriggerType::Position);
    EXPECT_TRUE(a->GotoNextLevel);
    EXPECT_FLOAT_EQ(a->length, 12);
    EXPECT_FLOAT_EQ(a->triggerEuler.y, 45);
    EXPECT_FLOAT_EQ(a->triggerSize.x, 2);
    ASSERT_EQ(a->actionList.size(), 6u);
    // The list holds base pointers, so the cast gives null if the type string picked another
    // class.
    auto* born = dynamic_cast<SABorn*>(a->actionList[0].get());
    ASSERT_NE(born, nullptr);
    EXPECT_EQ(born->obj, "Fig/Walker");
    EXPECT_FLOAT_EQ(born->pos.z, 3);
    EXPECT_TRUE(born->dontDestroy);
    EXPECT_EQ(born->index, 0);
    EXPECT_EQ(a->actionList[1], nullptr) << "null entries stay in their place";
    auto* move = dynamic_cast<SAMove*>(a->actionList[2].get());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->loopType, SMLoopType::Restart);
    EXPECT_FLOAT_EQ(move->duration, 100) << "an absent duration keeps the default";
    EXPECT_EQ(move->points.size(), 2u);
    EXPECT_EQ(dynamic_cast<SACameraMove*>(a->actionList[3].get())->cameraType, SACameraMoveType::Zoom);
    // The JSON gives 1 here, so this enum is read by its number; Zoom above was read by its name.
    EXPECT_EQ(dynamic_cast<SACameraFocus*>(a->actionList[4].get())->cameraType, SACameraFocusType::Postion);
    EXPECT_EQ(dynamic_cast<SATalk*>(a->actionList[5].get())->text, "#Line");
}

// Each case puts one bad action at index 0 and a good SATalk behind it. The bad one must become
// null without shifting the good one, so the size stays 2 and the logged index matches the place
// in the JSON.
TEST_F(Assets, ABadActionIsLoggedWithTheAssetAndItsIndexAndLeftOut) {
    struct Case {
        const char* action;
        const char* log;
    } cases[] = {
        {R"(42)", "Story S: action 0 is not an object; skipped"},
        {R"({"type":"SAFly"})", "Story S: action 0 has an unknown class \"SAFly\"; skipped"},
        {R"({"startTime":1})", "Story S: action 0 has an unknown class \"\"; skipped"},
        {R"({"type":"SAMove","duration":-1})", "Story S: action 0 (SAMove): duration must be 0 to 3600 s; skipped"},
        {R"({"type":"SATalk","startTime":-0.5})", "Story S: action 0 (SATalk): startTime must be 0 to 3600 s"},
        {R"({"type":"SATalk","startTime":1e12})", "Story S: action 0 (SATalk): startTime must be 0 to 3600 s"},
        {R"({"type":"SAAudio","loopType":"Forever"})", "Story S: action 0 (SAAudio): loopType \"Forever\" is not a member"},
        {R"({"type":"SACameraMove","cameraType":7})", "Story S: action 0 (SACameraMove): cameraType is not a member"},
    };
    for (const Case& c : cases) {
        // Without this, a line logged by an earlier case could satisfy the check of a later one.
        h.log.Clear();
        auto a = SMAssets::Parse(std::string(R"({"actionList":[)") + c.action + R"(,{"type":"SATalk","text":"#T"}]})", "S");
        ASSERT_NE(a, nullptr) << c.action;
        ASSERT_EQ(a->actionList.size(), 2u) << c.action;
        EXPECT_EQ(a->actionList[0], nullptr) << c.action;
        EXPECT_NE(a->actionList[1], nullptr) << "the next action is still read: " << c.action;
        EXPECT_TRUE(Logged(c.log)) << c.action;
    }
}

TEST_F(Assets, AnAssetThatCannotBeReadGivesNoStory) {
    EXPECT_EQ(SMAssets::Parse("{\"actionList\":[", "Story-1-1"), nullptr);
    EXPECT_TRUE(Logged("Story Story-1-1 does not parse"));
    // The same kind of mistake in an action's enum drops only that action; in the asset's own
    // triggerType it drops the story.
    EXPECT_EQ(SMAssets::Parse(R"({"triggerType":9})", "Story-1-2"), nullptr);
    EXPECT_TRUE(Logged("Story Story-1-2: triggerType is not a member; the story is not played"));
    // This is well-formed JSON, but the root is a list and not an object.
    EXPECT_EQ(SMAssets::Parse("[1,2]", "Story-1-3"), nullptr);
    // An object in place of the list is logged, yet the asset survives with no actions.
    auto a = SMAssets::Parse(R"({"actionList":{"type":"SATalk"}})", "Story-1-4");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->actionList.empty());
    EXPECT_TRUE(Logged("Story Story-1-4: actionList is not a list"));
}

TEST_F(Assets, LoadsByNameFromTheContentAndAMissingStoryIsQuiet) {
    AddStory("Story-3-1", R"({"triggerType":1,"actionList":[]})");
    auto a = SMAssets::LoadFile("Story-3-1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->triggerType, TriggerType::LevelEnd);
    // Cleared so that the check for an empty log covers the missing story alone.
    h.log.Clear();
    EXPECT_EQ(SMAssets::LoadFile("Story-9-9"), nullptr);
    EXPECT_TRUE(h.log.Lines().empty());
}

TEST_F(Assets, ActionClassesMapToTheirExecutorsAndRegistrations) {
    // The namespace stays and only the SA before the action's name is exchanged for Executor_.
    EXPECT_EQ(SMTools::ExecutorClassName("pellum.storymaker.SAMove"), "pellum.storymaker.Executor_Move");
    EXPECT_EQ(SMTools::ExecutorClassName("pellum.storymaker.SACameraFocus"), "pellum.storymaker.Executor_CameraFocus");
    auto dict = SMTools::GetSMClassDict();
    ASSERT_EQ(dict.size(), 9u);
    // The first and last entries are checked by place, so reordering the registrations fails here
    // even if none is lost.
    EXPECT_EQ(dict.front().first, "出生");
    EXPECT_EQ(dict.front().second.ClassType, "pellum.storymaker.SABorn");
    EXPECT_EQ(dict.back().first, "UI对话");
    EXPECT_EQ(SMTools::GetEnumDescription(TriggerType::Position), "指定位置");
    // A member without a description gives an empty string, not its name.
    EXPECT_EQ(SMTools::GetEnumDescription(ExecutorState::Ready), "");
    EXPECT_EQ(SMTools::GetEnumDescriptions<SMLoopType>().size(), 3u);
}

}  // namespace
