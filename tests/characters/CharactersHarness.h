/*
 * Prepares the process-wide state that the character tests lean on and clears it again, so that
 * one test does not start from another's leftovers. The constructor drops old singletons,
 * registers the component types, points the paths at a private folder and then fills in settings
 * and templates. The helpers build on that: start points go through the item pool, and the player
 * goes through the asset manager after the main screen is shown. While the harness lives, a
 * listener copies selected events into trace in the order they happen.
 */
#pragma once
// A fresh engine with physics and every class the girl is built from, the
// tuning values the characters read, content in memory (the "BaseNode"
// capsule, the "Player/Girl" model with its clips and toe bones,
// "Interact/StartPoint", "Main3DCamera", the "UI/UI_Main" screen) and the
// traces of kinds "player", "level.fail" and "sound" recorded in order.
//
//   CharactersHarness h;
//   h.AddStartPoint({2, 0, 3}, 90, "1");
//   PlayerBehaviour* pb = h.CreatePlayer();   // shows UI_Main first
//   h.RunFrames(2);                           // prepared, standing
#include "support/EngineHarness.h"

#include "characters/CharacterTypes.h"
#include "characters/MoveParam.h"
#include "characters/PlayerBehaviour.h"

#include "assets/AssetsTypes.h"
#include "assets/PlayerAssetManager.h"
#include "framework/FrameworkTypes.h"
#include "framework/MBSingleton.h"
#include "game/GameSetting.h"
#include "game/GameTypes.h"
#include "game/RuntimeGlobalValue.h"
#include "game/SaveDataHelper.h"
#include "levelmaker/InteractAssetManager.h"
#include "levelmaker/ItemTypes.h"
#include "levelmaker/ScenceInteractObjectManager.h"
#include "platform/PlatformTypes.h"
#include "ui/UIManager.h"
#include "ui/UI_Main.h"
#include "ui/UiTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/core/EventTrace.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetTypes.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace characters_test {

// The girl's clips: lengths in seconds; "Go" moves the model's "Body" child
// from x 0 to x 1 so a pose can be read.
inline const char* kGirlModel = R"({"name":"Girl","components":[{"type":"engine.Animation","playAutomatically":false,"clips":[
  {"name":"Idel","length":1,"wrapMode":2},
  {"name":"Go","length":0.8,"wrapMode":2,"curves":[{"path":"Body","property":"localPosition.x","keys":[[0,0,1,1],[0.8,0.8,1,1]]}]},
  {"name":"Run","length":0.6,"wrapMode":2},
  {"name":"Dead","length":1,"wrapMode":8},
  {"name":"Open","length":0.5,"wrapMode":1,"curves":[{"path":"Body","property":"localPosition.y","keys":[[0,0,2,2],[0.5,1,2,2]]}]},
  {"name":"Standby","length":1,"wrapMode":2},
  {"name":"GirlPlot_ShouShangIdle","length":1,"wrapMode":2},
  {"name":"GirlPlot_ShouShangZou","length":1,"wrapMode":2}]}],
 "children":[{"name":"Body"},
             {"name":"Bip001 L Toe0","position":[-0.1,0.05,0.1]},
             {"name":"Bip001 R Toe0","position":[0.1,0.05,0.1]}]})";

// The trace listener captures this, and the engine is given the address of physics, so a harness
// has to stay where it was built and must not be copied or moved.
class CharactersHarness : public testing_support::EngineHarness {
public:
    CharactersHarness() {
        // Comes before everything else so that whatever asks for a component singleton later gets
        // a new one and not one from an earlier engine.
        pellum::common::ResetComponentSingletonsForTests();
        pellum::common::RegisterFrameworkTypes();
        orvane::indiegame::RegisterGameTypes();
        orvane::indiegame::RegisterAssetsTypes();
        orvane::indiegame::RegisterPlatformTypes();
        pellum::levelmaker::RegisterItemTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterAnimationTypes();
        engine::RegisterRenderTypes();
        engine::RegisterWidgetTypes();
        orvane::indiegame::RegisterUiTypes();
        orvane::indiegame::RegisterCharacterTypes();
        ResetStatics();

        // The process id keeps test programs running side by side apart, and the counter does the
        // same for harnesses within one process. In process 4711 the first folder ends in "4711-1"
        // and the second in "4711-2".
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
               ("qr-characters-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids are reused, so a folder left by a run that ended early could otherwise hand
        // its save data to this one.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "content" / "Resources");
        std::filesystem::create_directories(root / "data");
        engine::AppPaths::Configure((root / "content").string(), (root / "data").string(), (root / "cache").string());
        // Several harnesses use the same template names, so resources cached under the previous
        // paths must go once the paths change.
        engine::Resources::ClearCache();
        orvane::indiegame::SaveDataHelper::SetDataFolder((root / "data").string());
        // Changing the folder is not relied on to drop data already in memory, so the cached save
        // data is emptied as well.
        orvane::indiegame::SaveDataHelper::Cache() = {};
        engine.AddSystem(&physics);

        // The settings object is shared by the whole process. Writing the values on every
        // construction gives each test the same numbers, even if an earlier test changed them. A
        // test that needs its own value sets it after the harness is built.
        auto& s = orvane::indiegame::GameSetting::Instance();
        s.playerRunSpeed = 4;
        s.playerWalkSpeed = 2;
        s.playerHurtMoveSpeed = 1;
        s.enemyEarRange = 5;
        s.waterSoundRange = 2;
        s.enemyTurnSpeed = 3600;
        s.enemyWalkSpeed = 6;
        s.cameraFOV1 = 7;
        s.blackScreenTime = 1;

        // The capsule is 1.6 high with its centre at 0.8, so its lower end is at 0.8 - 0.8 = 0 and
        // the object's origin lies at the girl's feet.
        AddTemplate("BaseNode", R"({"name":"BaseNode","components":[
            {"type":"engine.CharacterController","height":1.6,"radius":0.3,"center":[0,0.8,0]}]})");
        AddTemplate("Player/Girl", kGirlModel);
        AddTemplate("Interact/StartPoint", R"({"name":"StartPoint"})");
        AddTemplate("Main3DCamera", R"({"name":"Main3DCamera"})");
        AddTemplate("UI/UI_Main", R"({"name":"UI_Main","components":[{"type":"engine.Panel"},{"type":"orvane.indiegame.UI_Main"}]})");

        // Each entry is the kind, a space and the detail. Other kinds are dropped, so tests can
        // compare the whole list without noise from the rest of the engine. The id is kept because
        // the destructor needs it to take the listener off.
        traceId = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "player" || kind == "level.fail" || kind == "sound")
                trace.push_back(std::string(kind) + " " + std::string(detail));
        });
    }
    // The listener goes first, so nothing raised during the teardown is written to trace. Physics
    // has to be removed here because, as a member of this class, it is destroyed before the engine
    // in the base class, which would be left holding a dangling pointer.
    ~CharactersHarness() {
        engine::EventTrace::RemoveListener(traceId);
        engine.RemoveSystem(&physics);
        ResetStatics();
        pellum::common::ResetComponentSingletonsForTests();
        orvane::indiegame::SaveDataHelper::Cache() = {};
        orvane::indiegame::SaveDataHelper::SetDataFolder("");
        std::error_code ec;
        // The error_code overload does not throw when a file cannot be removed. An exception
        // leaving a destructor would end the whole test program.
        std::filesystem::remove_all(root, ec);
    }

    // Runs at both ends of a harness's life, so tests may change the level name, the time scale or
    // the control mode without restoring them. A new static that the characters read or write
    // belongs here too.
    static void ResetStatics() {
        using orvane::indiegame::MoveParam;
        // Zero stands for no valid mode, in which the joystick's angle is not snapped. Tests that
        // depend on a mode set it themselves.
        MoveParam::Mode = static_cast<MoveParam::EControlMode>(0);
        MoveParam::StartPicth = 0;
        orvane::indiegame::RuntimeGlobalValue::CurrentLevelName.clear();
        pellum::common::RuntimeGlobalValue_C::isInputDisable = false;
        engine::Time::SetTimeScale(1);
    }

    // A built StartPoint item (the pool is filled on first use).
    void AddStartPoint(engine::Vector3 pos, float yaw, const std::string& simpleData) {
        using namespace pellum::levelmaker;
        // The pool is filled once per harness. The extra frame belongs to that first call, so the
        // first start point moves time on by one frame and later ones do not.
        if (!poolReady) {
            InteractAssetManager::Instance()->InitPool(1);
            RunFrames(1);
            poolReady = true;
        }
        auto item = std::make_shared<InteractItem>();
        item->type = InteractItemType::StartPoint;
        item->position = pos;
        item->rotation = engine::Vector3(0, yaw, 0);
        item->scale = engine::Vector3(1, 1, 1);
        item->simpleData = simpleData;
        ScenceInteractObjectManager::Instance()->AddObject(item);
    }

    // Shows UI_Main (unless withScreen is false) and builds the girl as the
    // game does.
    orvane::indiegame::PlayerBehaviour* CreatePlayer(bool withScreen = true) {
        using namespace orvane::indiegame;
        if (withScreen) {
            // A second call in the same test reuses the existing root instead of adding another
            // with the same name.
            if (!engine::SceneObject::Find("UIRootAnchor")) {
                engine::SceneObject* uiRoot = engine::SceneObject::Create("UIRootAnchor");
                uiRoot->AddComponent<engine::UIRoot>();
            }
            // Shown before the girl is created, so the screen is already there when her components
            // wake.
            screen = UIManager::Instance()->ShowUI<UI_Main>();
        }
        // The components are added in list order. PlayerBehaviour comes last so that the other
        // three are already on the girl when it wakes.
        engine::SceneObject* girl = PlayerAssetManager::Instance()->CreateLocalPlayer(
            "Girl", {"orvane.indiegame.PawnSimple", "pellum.levelmaker.ScenceInteractReceiver",
                     "orvane.indiegame.PathFinding", "orvane.indiegame.PlayerBehaviour"});
        return girl->GetComponent<PlayerBehaviour>();
    }

    // Frames covering `seconds` of the fixed 1/60 s step.
    void Seconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    std::filesystem::path root;
    engine::PhysicsSystem physics;
    // Stays null until CreatePlayer is called with the screen, so tests that pass false must not
    // use it.
    orvane::indiegame::UI_Main* screen = nullptr;
    std::vector<std::string> trace;
    int traceId = 0;
    // Kept per harness and not static, because the component singletons are reset for each harness
    // and the pool has to be filled again.
    bool poolReady = false;
};

}  // namespace characters_test
