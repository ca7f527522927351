/*
 * Checks when a story ends and how its executors step through their states. The tests that call
 * Play run JSON under the name "Test" and move the engine clock by frames. Two others build an
 * executor by hand and call its Update themselves, so that each step can be seen alone. An
 * executor goes from Ready through Started to Complete, one step per update, and then leaves the
 * list unless its action loops. The timeline calls back once when its clock has passed the end of
 * the last enabled action, then destroys itself.
 */
#include "StoryTestKit.h"

#include "storymaker/SMExecutor.h"
#include "storymaker/SMTimeLine.h"

using namespace pellum::storymaker;

namespace {

class TimeLine : public story_test::StoryTest {};


// Gives one SABorn object as text; the caller adds the commas and the enclosing list. The name
// goes in unescaped, so it must not contain quotes.
std::string Born(const char* obj, float start, float duration, bool enable = true) {
    return std::string(R"({"type":"SABorn","obj":")") + obj + R"(","startTime":)" + std::to_string(start) +
           R"(,"duration":)" + std::to_string(duration) + R"(,"enable":)" + (enable ? "true" : "false") + "}";
}

TEST_F(TimeLine, TheStoryLastsUntilItsLatestEnabledActionEnds) {
    int done = 0;
    SMTimeLine* t = Play(R"({"actionList":[)" + Born("Fig/Walker", 0, 2) + "," + Born("Fx/Spark", 1, 5) + "," +
                             Born("Fig/Gone", 0, 20, false) + "]}",
                         [&] { ++done; });
    // Walker ends at 0 + 2 and Spark at 1 + 5, so the total is 6; the disabled action would have
    // made it 20.
    EXPECT_FLOAT_EQ(t->totalTime(), 6);
    EXPECT_EQ(t->executorlist.size(), 2u) << "the disabled action gets no executor";
    // The Ref turns false once the component is destroyed, where the raw pointer would dangle.
    engine::Ref<SMTimeLine> ref = t;
    // At 60 frames a second this is about 5.98 s, just short of the end.
    Frames(359);
    EXPECT_EQ(done, 0) << "the clock has not reached 6 s";
    EXPECT_GE(t->leftTime(), 0.f);
    Frames(3);
    EXPECT_EQ(done, 1) << "the callback comes in the first frame after the clock reached 6 s";
    Frames(1);
    EXPECT_FALSE(ref) << "the timeline destroys itself";
    EXPECT_EQ(done, 1);
    EXPECT_EQ(stories, (std::vector<std::string>{"story Test begin", "story Test end"}));
}

TEST_F(TimeLine, AStoryWithNoEnabledActionsCompletesOnItsFirstFrame) {
    int done = 0;
    Play(R"({"actionList":[null,)" + Born("Fig/Walker", 0, 3, false) + "]}", [&] { ++done; });
    Frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(TimeLine, AMissingAssetRunsNothingAndNeverCallsBack) {
    int done = 0;
    auto* t = engine::SceneObject::Create("T")->AddComponent<SMTimeLine>();
    t->Run(nullptr, [&] { ++done; });
    Frames(10);
    EXPECT_FALSE(t->isRunning());
    EXPECT_EQ(done, 0);
}

// Records its steps; made by hand around an SABorn action.
class StepRecorder : public SMExecutor {
public:
    // The vector is only borrowed, so it has to outlive every update of the recorder.
    StepRecorder(std::shared_ptr<SMAction> a, SMTimeLine* t, std::vector<std::string>* log) : SMExecutor(a, t), log_(log) {}
    void OnStart() override { log_->push_back("start"); }
    void OnComplete() override { log_->push_back("complete"); }
    void OnCancel() override { log_->push_back("cancel"); }

private:
    std::vector<std::string>* log_;
};

TEST_F(TimeLine, AnExecutorTakesOneStepPerUpdateAndAOnceActionLeavesTheList) {
    auto* t = engine::SceneObject::Create("T")->AddComponent<SMTimeLine>();
    auto action = std::make_shared<SABorn>();
    action->startTime = 1;
    // With no duration, start and end fall due together, which shows that one update still takes
    // only one step.
    action->duration = 0;
    std::vector<std::string> log;
    auto e = std::make_shared<StepRecorder>(action, t, &log);
    t->AddExecutor(e);
    e->Update(0.5f);
    EXPECT_EQ(e->state, ExecutorState::Ready);
    e->Update(1.f);
    EXPECT_EQ(e->state, ExecutorState::Started);
    EXPECT_EQ(log, (std::vector<std::string>{"start"})) << "start and end in one frame: only the start";
    e->Update(1.f);
    EXPECT_EQ(e->state, ExecutorState::Complete);
    e->Update(1.f);
    EXPECT_EQ(e->state, ExecutorState::None);
    EXPECT_TRUE(t->executorlist.empty());
    // A finished executor ignores further updates: the log below gains nothing.
    e->Update(9.f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TimeLine, ALoopingActionStaysCompleteAndIsCancelledWithTheStory) {
    auto* t = engine::SceneObject::Create("T")->AddComponent<SMTimeLine>();
    auto action = std::make_shared<SABorn>();
    action->duration = 0;
    action->loopType = SMLoopType::Restart;
    std::vector<std::string> log;
    auto e = std::make_shared<StepRecorder>(action, t, &log);
    t->AddExecutor(e);
    // A once action has left the list after three such updates: start, complete, leave. Five show
    // that the looping one stays.
    for (int i = 0; i < 5; ++i) e->Update(1.f);
    EXPECT_EQ(e->state, ExecutorState::Complete);
    ASSERT_EQ(t->executorlist.size(), 1u);
    t->Clear();
    EXPECT_EQ(e->state, ExecutorState::None);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete", "cancel"}));
}

TEST_F(TimeLine, OnceActionsEndingInTheSameFrameAllComplete) {
    // The second executor must still be updated after the first left the list.
    SMTimeLine* t = Play(R"({"actionList":[)" + Born("Fig/Walker", 0, 0.5f) + "," + Born("Fx/Spark", 0, 0.5f) + "," +
                         Born("Fig/Other", 0, 3) + "]}");
    // The kit has no such model, so its template is added before the first frame runs.
    h.AddTemplate("Fig/Other", R"({"name":"Other"})");
    Frames(2);
    engine::Ref<engine::SceneObject> walker = t->GetRuntimeObj(ObjId("Fig/Walker"));
    engine::Ref<engine::SceneObject> spark = t->GetRuntimeObj(ObjId("Fx/Spark"));
    ASSERT_TRUE(walker && spark);
    // Half a second is about 30 frames; the limit of 60 keeps the loop from running forever if the
    // walker never goes inactive.
    int frames = 0;
    while (walker->ActiveSelf() && frames++ < 60) Frames(1);
    EXPECT_FALSE(spark->ActiveSelf()) << "both complete in the same frame";
    Frames(1);
    // The one left is Fig/Other, which lasts 3 s.
    EXPECT_EQ(t->executorlist.size(), 1u) << "and both leave the list in the next";
}

TEST_F(TimeLine, APausedGamePausesTheStory) {
    int done = 0;
    Play(R"({"actionList":[)" + Born("Fig/Walker", 0, 1) + "]}", [&] { ++done; });
    engine::Time::SetTimeScale(0);
    // Over 3 s of frames, more than the story's length, so only a stopped clock can keep it from
    // ending.
    Frames(200);
    EXPECT_EQ(done, 0);
    engine::Time::SetTimeScale(1);
    // 60 frames for the second of story, plus room for the callback, which comes a frame later.
    Frames(62);
    EXPECT_EQ(done, 1);
}

}  // namespace
