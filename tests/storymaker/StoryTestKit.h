#pragma once
// The UI test engine plus every story class, the screens a story shows
// (UI_Talk, UI_BlackScreen, UI_Main), the story camera template and two
// story models in memory:
//   "Fig/Walker"  an animation player with the clips "Idle" and "Walk"
//   "Fx/Spark"    a particle system (not playing on awake)
// Stories are added with AddStory(name, json) and read by name like the
// shipped ones.
#include "ui/UiTestKit.h"

#include "storymaker/SMTimeLine.h"
#include "storymaker/StoryManager.h"
#include "storymaker/StoryTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/render/RenderTypes.h"

#include <string>

namespace story_test {

class StoryTest : public ui_test::UiTest {
protected:
    StoryTest() {
        engine::RegisterRenderTypes();
        engine::RegisterAnimationTypes();
        engine::RegisterAudioTypes();
        orvane::indiegame::RegisterStoryTypes();
        orvane::indiegame::UI_Localization::Load();
        AddScreen("UI_Talk", "UI_Talk", R"("content":{"ref":"Text"})",
                  R"({"name":"Text","components":[{"type":"engine.Label","text":""}]})");
        AddScreen("UI_BlackScreen", "UI_BlackScreen", R"("bg":{"ref":"Bg"})",
                  R"({"name":"Bg","components":[{"type":"engine.TextureWidget"}]})");
        AddScreen("UI_Main", "UI_Main");
        h.AddTemplate("StroyCamera", R"({"name":"StroyCamera","components":[{"type":"pellum.storymaker.SMCameraCtr"}],
            "children":[{"name":"Camera","position":[-6,8,-6],
              "components":[{"type":"engine.Camera","orthographic":true,"orthographicSize":4,"depth":1}]}]})");
        h.AddTemplate("Fig/Walker", R"({"name":"Walker","components":[{"type":"engine.Animation","clip":"Idle",
            "clips":[{"name":"Idle","length":1,"wrapMode":2,"curves":[]},{"name":"Walk","length":1,"wrapMode":2,"curves":[]}]}]})");
        h.AddTemplate("Fx/Spark", R"({"name":"Spark","components":[{"type":"engine.ParticleSystem","playOnAwake":false}]})");
        storyTrace = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "story" || kind == "level.clear") stories.push_back(std::string(kind) + " " + std::string(detail));
        });
    }
    ~StoryTest() override { engine::EventTrace::RemoveListener(storyTrace); }

    void AddStory(const std::string& name, const std::string& json) { h.AddTemplate(name, json); }

    // A timeline on a fresh object, playing `json` as the story "Test".
    pellum::storymaker::SMTimeLine* Play(const std::string& json, std::function<void()> done = {}) {
        auto asset = pellum::storymaker::SMAssets::Parse(json, "Test");
        auto* go = engine::SceneObject::Create("Timeline");
        auto* t = go->AddComponent<pellum::storymaker::SMTimeLine>();
        t->Run(asset, std::move(done));
        return t;
    }

    bool Logged(const std::string& part) const { return h.log.Contains(part); }

    std::vector<std::string> stories;

private:
    int storyTrace = 0;
};

}  // namespace story_test
