#pragma once
// The characters harness plus the puzzle controllers, the shipped
// "Interact/" templates of the puzzle items, a floor, the overhead follow
// camera, and the item trace recorded with the real time it came at.
//
//   PuzzleHarness h;
//   PlayerBehaviour* pb = h.Girl({0, 0, -3});
//   auto* box = h.Add<ColorBox_Control>(InteractItemType::ColorBox, {0, 0, 0}, "b1", "1", "255,0,0,255");
#include "characters/CharactersHarness.h"
#include "support/FileText.h"

#include "controls/puzzles/PuzzleControlTypes.h"

#include "characters/PlayerBehaviour.h"
#include "characters/camera/CameraTypes.h"
#include "effects/EffectsTypes.h"
#include "levelmaker/ScenceInteractItem.h"
#include "levelmaker/ScenceInteractObjectManager.h"

#include "framework/UIEventType.h"

#include "engine/core/EventTrace.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace puzzles_test {

struct TracedItem {
    std::string detail;
    double realTime;
};

// The test girl with the push clips at the lengths the box waits for.
inline const char* kGirlWithPushClips = R"({"name":"Girl","components":[{"type":"engine.Animation","playAutomatically":false,"clips":[
  {"name":"Idel","length":1,"wrapMode":2},
  {"name":"Go","length":0.8,"wrapMode":2},
  {"name":"Run","length":0.6,"wrapMode":2},
  {"name":"Dead","length":1,"wrapMode":8},
  {"name":"Open","length":1.25,"wrapMode":1},
  {"name":"PushStart","length":1.667,"wrapMode":1},
  {"name":"PushCycle","length":1.2,"wrapMode":2},
  {"name":"PushEnd","length":1.6,"wrapMode":1}]}],
 "children":[{"name":"Body"},
             {"name":"Bip001 L Toe0","position":[-0.1,0.05,0.1]},
             {"name":"Bip001 R Toe0","position":[0.1,0.05,0.1]}]})";

class PuzzleHarness : public characters_test::CharactersHarness {
public:
    PuzzleHarness() {
        orvane::indiegame::RegisterEffectsTypes();
        orvane::indiegame::RegisterCameraTypes();
        pellum::levelmaker::RegisterPuzzleControlTypes();
        const char* content = std::getenv("QR_CONTENT");
        for (const char* t : {"ColorBox", "WallSwitch", "ColorBoxSwitch", "SlatesSwitch", "Wall", "NoBorderWall",
                              "StarSlates", "Star", "Star2", "Water", "Eye", "EyeClosed", "MusicBody_Gu",
                              "MusicBody_SanJiaoTie", "MusicBody_ShuiQin", "MusicBody_YuanHao", "Mirror",
                              "CameraAnimation", "None"}) {
            std::string path = std::string(content ? content : "content") + "/Resources/Interact/" + t + ".json";
            AddTemplate(std::string("Interact/") + t, testing_support::Slurp(path));
        }
        AddTemplate("Player/Girl", kGirlWithPushClips);
        AddTemplate("Main3DCamera",
                    R"({"name":"Main3DCamera","tag":"MainCamera","components":[{"type":"engine.Camera"}]})");
        auto& s = orvane::indiegame::GameSetting::Instance();
        s.playerTurnSpeed = 720;
        s.playerWalkSpeed = 2;
        s.cameraMoveSpeed = 1000;  // flights take a frame or two
        s.colorBoxMoveSpeed = 1.5f;
        s.colorBoxMergeDistance = 1.05f;
        s.colorBoxMergeSpeed = 2;
        s.colorBoxHide_R = s.colorBoxHide_G = s.colorBoxHide_B = 180;
        s.floatAJumpTime = 0.8f;
        s.floatAJumpInterval = 0.4f;
        s.slatesBaseTime = 0.4f;
        itemTraceId = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "item") items.push_back({std::string(detail), engine::Time::UnscaledTime()});
        });
        aBtnHandler = [this](const int&, const std::any& p) {
            if (auto* b = std::any_cast<bool>(&p)) aButtonHidden = *b;
        };
        orvane::indiegame::UIManager::Event.Subscribe(pellum::common::UIEventType::Hide_A_Button, aBtnHandler);
        auto* floor = engine::SceneObject::Create("Floor");
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};
    }
    ~PuzzleHarness() {
        engine::EventTrace::RemoveListener(itemTraceId);
        orvane::indiegame::UIManager::Event.Unsubscribe(pellum::common::UIEventType::Hide_A_Button, aBtnHandler);
    }

    // The girl standing at `pos` facing +z, steerable, with the follow camera.
    orvane::indiegame::PlayerBehaviour* Girl(engine::Vector3 pos) {
        AddStartPoint(pos, 0, "1");
        orvane::indiegame::PlayerBehaviour* pb = CreatePlayer();
        RunFrames(2);
        // Joystick up walks north (+z), so tests can steer by compass.
        orvane::indiegame::MoveParam::StartPicth = 0;
        return pb;
    }

    // A built item; its controller of class C.
    template <class C>
    C* Add(pellum::levelmaker::InteractItemType type, engine::Vector3 pos, std::string d1 = {}, std::string d2 = {},
           std::string d3 = {}, float yaw = 0) {
        using namespace pellum::levelmaker;
        if (!poolReady) {
            InteractAssetManager::Instance()->InitPool(1);
            RunFrames(1);
            poolReady = true;
        }
        auto item = std::make_shared<InteractItem>();
        item->type = type;
        item->position = pos;
        item->rotation = engine::Vector3(0, yaw, 0);
        item->scale = engine::Vector3(1, 1, 1);
        item->simpleData = std::move(d1);
        item->simpleData2 = std::move(d2);
        item->simpleData3 = std::move(d3);
        ScenceInteractObjectManager::Instance()->AddObject(item);
        auto built = ScenceInteractObjectManager::Instance()->GetItemsByType({type});
        return built.empty() ? nullptr : built.back()->Owner()->template GetComponent<C>();
    }

    // Item trace details containing `what`, in order.
    std::vector<TracedItem> Traced(const std::string& what) const {
        std::vector<TracedItem> out;
        for (const auto& t : items)
            if (t.detail.find(what) != std::string::npos) out.push_back(t);
        return out;
    }

    std::vector<TracedItem> items;
    // The last Hide_A_Button notice on the screen channel.
    bool aButtonHidden = true;
    pellum::common::SingleEvent<int>::EventHandler aBtnHandler;
    int itemTraceId = 0;
};

}  // namespace puzzles_test
