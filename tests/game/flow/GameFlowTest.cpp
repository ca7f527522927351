// The game flow with its managers but without screens or a level scene:
// which music a level entry keeps or switches, the per-level data rule,
// and the save on pause and quit.
#include "assets/AssetsTestSupport.h"

#include "assets/AudioAssetManager.h"
#include "assets/AudioManagerTypes.h"
#include "game/SaveDataHelper.h"
#include "game/flow/GameFlow.h"
#include "game/flow/GameFlowTypes.h"
#include "game/flow/GameStates.h"
#include "ui/UIManager.h"
#include "ui/UI_MessageBox.h"
#include "ui/UiTypes.h"
#include "engine/widgets/WidgetTypes.h"
#include "framework/UIEventType.h"
#include "game/RuntimeGlobalValue.h"
#include "game/RuntimeGlobalValue_C.h"
#include "levelmaker/ItemTypes.h"
#include "levelmaker/ScenceInteractObjectManager.h"
#include "storymaker/StoryManager.h"
#include "storymaker/StoryTypes.h"

#include "engine/render/Light.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/EventTrace.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace orvane::indiegame {
namespace {

class GameFlowTest : public ::testing::Test {
protected:
    GameFlowTest() {
        engine::RegisterAudioTypes();
        RegisterAudioManagerTypes();
        RegisterGameFlowTypes();
        pellum::levelmaker::RegisterItemTypes();  // the level's items
        engine::AudioClip::ClearCache();
        h.engine.AddSystem(audio.get());
        for (const char* clip : {"zuriro_ui", "zuriro_chapter1", "zuriro_chapter2", "zuriro_chapter3",
                                 "Duvivo Zavuzoze Dazeda"})
            h.WriteSilentClip(std::string("music/") + clip, 16);
        traceId = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "sound") sounds.emplace_back(detail);
            if (kind == "state") states.emplace_back(detail);
            if (kind == "level.enter") entered.emplace_back(detail);
            if (kind == "story") stories.emplace_back(detail);
        });
        // Level-1-1 holds one start point (the pool takes its template at boot).
        h.WriteContent("Resources/Interact/StartPoint.json", R"({"name":"StartPoint"})");
        h.WriteContent("Resources/Level-1-1.json",
                       R"([{"type":"StartPoint", "scale":{"x":1, "y":1, "z":1}, "simpleData":"1", "parameters":[]}])");
        // Every level these tests enter has a (bare) scene; Level-1-3 has none.
        for (const char* level : {"Level-1-1", "Level-1-2", "Level-2-1", "Level-2-5", "Level-3-1", "Level-3-2",
                                  "Level-4-1", "Level-4-2", "Level-6-1", "Level-6-2", "Test-Level-Patrol"})
            h.AddScene(level, std::string(R"({"name":")") + level + R"(","roots":[{"name":"Floor"}]})");
        engine::SceneObject* root = engine::SceneObject::Create("GameFlow");
        root->DontDestroyOnLoad();  // as in the boot scene: it outlives the level scenes
        flow = root->AddComponent<GameFlow>();
        // Boot (no cards, no update host) runs through to Start.
        EXPECT_TRUE(h.RunUntil([] { return GameFlow::Instance->FSM->CurrentStateId() == int(GameState::Start); }, 600));
        // The managers made on demand stand in for the boot scene's kept ones.
        if (engine::Scene* boot = engine::SceneManager::GetActiveScene()) {
            const std::vector<engine::SceneObject*> roots = boot->Roots();
            for (engine::SceneObject* o : roots) o->DontDestroyOnLoad();
        }
    }
    ~GameFlowTest() override {
        engine::EventTrace::RemoveListener(traceId);
        SaveDataHelper::Clear();
    }

    // Enters a level and runs past its one-second loading wait; returns the
    // sounds started by that entry.
    std::vector<std::string> Enter(const std::string& level,
                                   GameParam::EEnterType how = GameParam::EEnterType::Start) {
        sounds.clear();
        flow->SwicthTo(GameState::Gaming, GameParam::GetParam(how, level));
        h.RunFrames(90);
        return sounds;
    }

    testing_support::AssetsHarness h;
    std::unique_ptr<engine::AudioSystem> audio = engine::AudioSystem::CreateNull();
    GameFlow* flow = nullptr;
    std::vector<std::string> sounds, states, entered, stories;
    int traceId = 0;
};

TEST_F(GameFlowTest, BootEndsInTheStartStateWithTheMenuMusic) {
    EXPECT_EQ(states, (std::vector<std::string>{"Boot", "Start"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"music/zuriro_ui"}));
    EXPECT_TRUE(AudioAssetManager::Instance()->IsPlaying("zuriro_ui"));
}

TEST_F(GameFlowTest, ChapterMusicChangesWithTheChapterOnly) {
    struct Step {
        const char* level;
        GameParam::EEnterType how;
        std::vector<std::string> started;
    };
    using E = GameParam::EEnterType;
    const Step steps[] = {
        {"Level-2-5", E::Start, {"music/zuriro_chapter2"}},
        {"Level-3-1", E::Start, {"music/zuriro_chapter3"}},  // a new chapter switches
        {"Level-3-2", E::Start, {}},                         // the same chapter keeps it playing
        {"Level-3-2", E::Restart, {"music/zuriro_chapter3"}},  // a restart starts it over
        {"Level-6-1", E::Start, {"music/Duvivo Zavuzoze Dazeda"}},
        {"Test-Level-Patrol", E::Start, {}},  // a test level's own name: no chapter, the music goes on
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        EXPECT_EQ(Enter(s.level, s.how), s.started);
    }
    AudioAssetManager* audio = AudioAssetManager::Instance();
    EXPECT_TRUE(audio->IsPlaying("Duvivo Zavuzoze Dazeda"));
    EXPECT_FALSE(audio->IsPlaying("zuriro_chapter3"));
}

TEST_F(GameFlowTest, TheLastChaptersPieceIsNotLooped) {
    Enter("Level-6-2");
    h.RunFrames(60 * 17);  // longer than the 16 s clip
    EXPECT_FALSE(AudioAssetManager::Instance()->IsPlaying("Duvivo Zavuzoze Dazeda"));
    Enter("Level-2-1");
    h.RunFrames(60 * 17);
    EXPECT_TRUE(AudioAssetManager::Instance()->IsPlaying("zuriro_chapter2"));
}

TEST_F(GameFlowTest, ALevelsOwnDataSurvivesOnlyReplaysOfTheSameLevel) {
    Enter("Level-1-1");
    SaveDataHelper::SetString("Level-1-1", "{\"box\":1}");
    Enter("Level-1-1", GameParam::EEnterType::Restart);
    EXPECT_EQ(SaveDataHelper::GetString("Level-1-1", ""), "{\"box\":1}");
    h.log.Clear();
    Enter("Level-1-2");
    Enter("Level-1-1");
    EXPECT_EQ(SaveDataHelper::GetString("Level-1-1", ""), "") << "another level was played in between";
    EXPECT_TRUE(h.log.Contains("level data clear!"));
    EXPECT_EQ(SaveDataHelper::GetString("LastPlayLevel", ""), "Level-1-1");
}

// Restarting or leaving a level tears the old one down: the girl and the
// follow camera are destroyed and the level's items ended and recycled, so
// the next entry does not find the old ones beside the new.
TEST_F(GameFlowTest, RestartingOrLeavingALevelDestroysItsGirlCameraAndItems) {
    using pellum::levelmaker::InteractItemType;
    using pellum::levelmaker::ScenceInteractObjectManager;
    auto startPoints = [] {
        return ScenceInteractObjectManager::Instance()->GetItemsByType({InteractItemType::StartPoint}).size();
    };
    for (GameParam::EEnterType how : {GameParam::EEnterType::Restart, GameParam::EEnterType::Start}) {
        Enter("Level-1-1");
        ASSERT_EQ(startPoints(), 1u);
        engine::Ref<engine::SceneObject> girl = engine::SceneObject::Create("Girl");
        engine::Ref<engine::SceneObject> camera = engine::SceneObject::Create("Main3DCamera");
        pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj = girl.Get();
        pellum::common::RuntimeGlobalValue_C::FollowCameraObj = camera.Get();
        Enter("Level-1-1", how);
        EXPECT_EQ(girl.Get(), nullptr) << "the old girl is gone";
        EXPECT_EQ(camera.Get(), nullptr) << "and her camera";
        EXPECT_EQ(startPoints(), 1u) << "the old items were cleared, not kept beside the new ones";
    }
    engine::Ref<engine::SceneObject> girl = engine::SceneObject::Create("Girl");
    pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj = girl.Get();
    flow->SwicthTo(GameState::Start);
    h.RunFrames(5);
    EXPECT_EQ(girl.Get(), nullptr) << "leaving the level destroys her";
    EXPECT_EQ(startPoints(), 0u) << "and ends its items";
}

// Entering a level prepares its story, sets the light for its chapter and,
// on the first level of a chapter, marks the chapter card as seen.
TEST_F(GameFlowTest, EnteringALevelPreparesItsStoryLightAndChapterCard) {
    engine::SceneObject* lightObj = engine::SceneObject::Create("_MainLight");
    lightObj->DontDestroyOnLoad();  // the boot scene's light outlives the levels
    engine::Light* light = lightObj->AddComponent<engine::Light>();
    RuntimeGlobalValue::GlbDirLit = light;
    struct Step {
        const char* level;
        float shadow;
        const char* story;
        const char* cardKey;  // "" for a level without the card
    } steps[] = {
        {"Level-4-2", 1.f, "Story-4-2", ""},
        {"Level-2-1", 0.001f, "Story-2-1", "Chapter-2-1"},
        {"Level-4-1", 0.001f, "Story-4-1", "Chapter-4-1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        Enter(s.level);
        EXPECT_EQ(light->shadowStrength, s.shadow);
        EXPECT_EQ(StoryManager::Instance()->storyName, s.story);
        if (*s.cardKey) {
            EXPECT_TRUE(SaveDataHelper::GetBool(s.cardKey, false));
        }
    }
    EXPECT_FALSE(SaveDataHelper::HasKey("Chapter-4-2")) << "only a chapter's first level has the card";
    RuntimeGlobalValue::GlbDirLit = nullptr;
}

// A story still playing when the level is left (a restart from the pause
// menu, the menu) ends with it: its timeline goes at once, so its talk line
// cannot show over the next loading, and it is not marked seen.
TEST_F(GameFlowTest, LeavingALevelEndsTheStoryPlayingInIt) {
    h.AddTemplate("Story-1-1",
                  R"({"triggerType":"LevelBegin","GotoNextLevel":false,"triggerPos":[0,0,0],"triggerEuler":[0,0,0],
                       "triggerSize":[1,1,1],"length":30,
                       "actionList":[{"type":"SATalk","startTime":0,"duration":30,"text":"#Story_1_1_a"}]})");
    RegisterStoryTypes();
    for (GameState leaveTo : {GameState::Gaming, GameState::Start}) {
        SCOPED_TRACE(GameStateName(static_cast<int>(leaveTo)));
        Enter("Level-1-1");
        ASSERT_NE(StoryManager::Instance()->CurrentTimeLine(), nullptr) << "the level-begin story plays";
        ASSERT_FALSE(stories.empty());
        EXPECT_EQ(stories.back(), "Story-1-1 begin");
        stories.clear();
        if (leaveTo == GameState::Gaming)
            flow->SwicthTo(GameState::Gaming, GameParam::GetParam(GameParam::EEnterType::Restart, ""));
        else
            flow->SwicthTo(GameState::Start);
        h.RunFrames(2);
        EXPECT_EQ(StoryManager::Instance()->CurrentTimeLine(), nullptr) << "the story ended with its level";
        EXPECT_FALSE(SaveDataHelper::GetBool("Story-1-1", false)) << "a story cut short is not seen";
        EXPECT_EQ(stories, (std::vector<std::string>{"Story-1-1 end"})) << "but it ends in the trace";
        if (leaveTo == GameState::Gaming) h.RunFrames(90);
    }
}

// The request for a level whose scene is not in the content (the room
// after the last one shipped) brings the start menu back instead of an
// empty screen; nothing of the level is set up and the progress stays.
TEST_F(GameFlowTest, ALevelWithoutASceneBringsTheMenuBack) {
    Enter("Level-1-2");
    SaveDataHelper::SetString("CurrentLevel", "3");
    states.clear();
    entered.clear();
    h.log.Clear();
    Enter("Level-1-3");
    EXPECT_EQ(states, (std::vector<std::string>{"Gaming", "Start"}));
    EXPECT_TRUE(entered.empty()) << "the level was never entered";
    EXPECT_TRUE(h.log.Contains("error: Level Level-1-3 is not in the content: back to the start menu"));
    EXPECT_EQ(RuntimeGlobalValue::CurrentLevelName, "Level-1-2");
    EXPECT_EQ(SaveDataHelper::GetString("LastPlayLevel", ""), "Level-1-2");
    EXPECT_EQ(SaveDataHelper::GetString("CurrentLevel", ""), "3") << "the progress stays";
    EXPECT_TRUE(AudioAssetManager::Instance()->IsPlaying("zuriro_ui")) << "the menu's music";
    EXPECT_EQ(pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj.Get(), nullptr) << "no girl was made";

    Enter("Level-1-1");  // and the game goes on from the menu
    EXPECT_EQ(entered, (std::vector<std::string>{"Level-1-1"}));
}

// Its message box stands over the menu's figure: she steps out while the
// box is up and comes back with its OK, which closes it.
TEST_F(GameFlowTest, TheMessageForALevelWithoutASceneHidesTheMenuFigureUntilItsOK) {
    engine::RegisterWidgetTypes();
    RegisterUiTypes();
    h.AddTemplate("UI/UI_MessageBox",
                  R"({"name":"UI_MessageBox","components":[{"type":"engine.Panel"},{"type":"orvane.indiegame.UI_MessageBox"}]})");
    struct Figure {
        std::vector<bool> hidden;
        void On(const int&, const std::any& p) {
            if (const bool* b = std::any_cast<bool>(&p)) hidden.push_back(*b);
        }
    } figure;
    const pellum::common::SingleEvent<int>::EventHandler handler{&figure, &Figure::On};
    UIManager::Event.Subscribe(pellum::common::UIEventType::HideUIGirl, handler);

    Enter("Level-1-3");
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->IsShowing("UI_MessageBox"));
    EXPECT_EQ(figure.hidden, (std::vector<bool>{true})) << "she steps out while the box is up";
    auto* box = ui->GetUI<UI_MessageBox>();
    ASSERT_NE(box, nullptr);
    engine::SceneObject* ok = engine::SceneObject::Create("OK");
    box->OnClickEventEntry(ok);
    EXPECT_FALSE(ui->IsShowing("UI_MessageBox")) << "OK closes the box";
    EXPECT_EQ(figure.hidden, (std::vector<bool>{true, false})) << "and she is back";
    UIManager::Event.Unsubscribe(pellum::common::UIEventType::HideUIGirl, handler);
}

TEST_F(GameFlowTest, PausingAndQuittingWriteTheSave) {
    const std::filesystem::path save = SaveDataHelper::SavePath();
    std::filesystem::remove(save);
    SaveDataHelper::SetString("CurrentLevel", "4");
    flow->OnApplicationPause(false);
    EXPECT_FALSE(std::filesystem::exists(save)) << "coming back from a pause writes nothing";
    flow->OnApplicationPause(true);
    ASSERT_TRUE(std::filesystem::exists(save));
    SaveDataHelper::SetString("CurrentLevel", "5");
    flow->OnApplicationQuit();
    SaveDataHelper::Load();
    EXPECT_EQ(SaveDataHelper::GetString("CurrentLevel", ""), "5");
}

}  // namespace
}  // namespace orvane::indiegame
