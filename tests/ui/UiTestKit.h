#pragma once
// A fresh engine with input and widgets, every class registered, a UI root
// "UIRootAnchor" on a 1280x720 screen, the save store in a temporary folder
// and the screen channel's ids recorded. Screen templates are added in
// memory ("UI/" + name); the localisation files come from the real content
// unless a test points the package elsewhere.
#include "support/EngineHarness.h"

#include "ui/UIManager.h"
#include "ui/UI_Localization.h"
#include "ui/UiLinks.h"
#include "ui/UiTypes.h"

#include "assets/AssetsTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/MBSingleton.h"
#include "game/FlowPort.h"
#include "game/GameTypes.h"
#include "game/SaveDataHelper.h"
#include "platform/PlatformTypes.h"

#include "engine/core/EventTrace.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/video/VideoTypes.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetSystem.h"
#include "engine/widgets/WidgetTypes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <any>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ui_test {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        pellum::common::ResetComponentSingletonsForTests();
        orvane::indiegame::UI_Localization::ResetForTests();
        pellum::common::RegisterFrameworkTypes();
        orvane::indiegame::RegisterGameTypes();
        orvane::indiegame::RegisterAssetsTypes();
        orvane::indiegame::RegisterPlatformTypes();
        engine::RegisterWidgetTypes();
        engine::RegisterVideoTypes();
        orvane::indiegame::RegisterUiTypes();
        engine::Input::Reset();
        engine::Input::SetScreenSize({1280, 720});
        h.engine.AddSystem(&input);
        h.engine.AddSystem(&widgets);

        dataDir = std::filesystem::temp_directory_path() /
                  ("qr-ui-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dataDir);
        orvane::indiegame::SaveDataHelper::SetDataFolder(dataDir.string());
        orvane::indiegame::SaveDataHelper::Cache() = {};

        root = engine::SceneObject::Create("UIRootAnchor");
        root->SetLayer(5);
        root->AddComponent<engine::UIRoot>();

        traceId = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind.rfind("screen.", 0) == 0) trace.emplace_back(std::string(kind) + " " + std::string(detail));
        });
        for (int id = -4; id <= 5; ++id)
            orvane::indiegame::UIManager::Event.Subscribe(id, Recorder());
        orvane::indiegame::FlowPort::Install(&flowPort);
        orvane::indiegame::UiAudio::Install(&sound);
    }
    ~UiTest() override {
        for (int id = -4; id <= 5; ++id) orvane::indiegame::UIManager::Event.Unsubscribe(id, Recorder());
        engine::EventTrace::RemoveListener(traceId);
        orvane::indiegame::FlowPort::Remove(&flowPort);
        orvane::indiegame::UiAudio::Remove(&sound);
        engine::Time::SetTimeScale(1);
        orvane::indiegame::SaveDataHelper::Cache() = {};
        orvane::indiegame::SaveDataHelper::SetDataFolder("");
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        engine::Input::Reset();
    }

    orvane::indiegame::UIManager* Manager() { return orvane::indiegame::UIManager::Instance(); }

    // A screen template: a root with the screen class (fields in `fields`,
    // a JSON object body without braces) and `children` (JSON array body).
    void AddScreen(const std::string& name, const std::string& cls, const std::string& fields = "",
                   const std::string& children = "") {
        std::string comp = R"({"type":"orvane.indiegame.)" + cls + "\"" + (fields.empty() ? "" : "," + fields) + "}";
        h.AddTemplate("UI/" + name, R"({"name":")" + name + R"(","components":[{"type":"engine.Panel"},)" + comp +
                                        R"(],"children":[)" + children + "]}");
    }
    // A button child: a 200x60 widget with a button, and optionally a line button.
    static std::string ButtonJson(const std::string& name, float y, bool line) {
        std::string comps = R"({"type":"engine.Widget","width":200,"height":60},{"type":"engine.Button"})";
        std::string kids;
        if (line) {
            comps += R"(,{"type":"orvane.indiegame.LineButton","lineSprite":{"ref":")" + name + R"(/Line"}})";
            kids = R"([{"name":"Line","components":[{"type":"engine.Sprite","spriteType":2,"fillAmount":0}]}])";
        }
        return R"({"name":")" + name + R"(","position":[0,)" + std::to_string(y) + R"(,0],"components":[)" + comps +
               "]" + (kids.empty() ? "" : ",\"children\":" + kids) + "}";
    }

    void Tap(const std::string& target) {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::Tap;
        e.name = target;
        engine::Input::Push(e);
    }
    void Frames(int n = 1) { h.RunFrames(n); }
    // Frames covering `seconds` of the fixed 1/60 s step.
    void Seconds(float seconds) { h.RunFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    // Game flow requests: "Gaming Start Level-1-1", "Gaming Restart ", "Start", "Boot".
    // "id:payload" lines of the screen channel, payload as the screen name
    // or the bool.
    std::vector<std::string> channel;
    std::vector<std::string> trace;
    std::vector<std::string> flow;
    // Stands in for the game flow and writes each request to `flow`.
    struct RecordingFlow : orvane::indiegame::IFlowPort {
        std::vector<std::string>* out;
        explicit RecordingFlow(std::vector<std::string>* o) : out(o) {}
        void RequestState(orvane::indiegame::GameState s, std::shared_ptr<orvane::indiegame::GameParam> p) override {
            static const char* kStates[] = {"Boot", "Start", "Gaming"};
            std::string line = kStates[static_cast<int>(s)];
            if (p) line += std::string(p->EnterType == orvane::indiegame::GameParam::EEnterType::Start ? " Start " : " Restart ") + p->LevelName;
            out->push_back(line);
        }
        engine::SceneObject* ShadowGroundTemplate() override { return nullptr; }
    } flowPort{&flow};
    // Stands in for the sound manager: the pitch scales asked for ("0 but
    // music"), the background pauses, and whether the music plays.
    struct RecordingSound : orvane::indiegame::UiAudio::ISound {
        std::vector<std::string> scales;
        std::vector<bool> pauses;
        bool musicPlaying = true;
        void SetScale(float s, bool exceptBackground) override {
            scales.push_back(std::to_string(static_cast<int>(s)) + (exceptBackground ? " but music" : ""));
        }
        void PauseBackground(bool paused) override { pauses.push_back(paused); }
        bool IsPlayBackground() override { return musicPlaying; }
    } sound;

    engine::InputSystem input;
    engine::WidgetSystem widgets;
    testing_support::EngineHarness h;
    engine::SceneObject* root = nullptr;
    std::filesystem::path dataDir;

private:
    pellum::common::SingleEvent<int>::EventHandler Recorder() { return {this, &UiTest::Record}; }
    void Record(int id, const std::any& p) {
        std::string v;
        if (const auto* b = std::any_cast<bool>(&p)) v = *b ? "true" : "false";
        else if (const auto* ui = std::any_cast<orvane::indiegame::UIBase*>(&p)) v = (*ui)->ScreenName();
        else if (const auto* i = std::any_cast<int>(&p)) v = std::to_string(*i);
        channel.push_back(std::to_string(id) + ":" + v);
    }
    int traceId = 0;
};

}  // namespace ui_test
