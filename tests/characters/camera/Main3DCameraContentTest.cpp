// The game's own "Main3DCamera" template: a world camera with its blur
// switched off until a screen wants it, and both overlays hidden until their
// levels or items show them.
#include "support/EngineHarness.h"
#include "support/ShippedContent.h"

#include "characters/camera/CameraTypes.h"
#include "characters/camera/FollowCamera_Overlook.h"

#include "assets/AssetsTypes.h"
#include "effects/EffectsTypes.h"
#include "effects/ImageEffect_BlurBox.h"
#include "framework/FrameworkTypes.h"
#include "framework/Helper.h"
#include "framework/MBSingleton.h"
#include "game/RuntimeGlobalValue.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace orvane::indiegame;
using pellum::common::Helper;
using pellum::common::RuntimeGlobalValue_C;

// Runs against the game's real content in place of templates written in the test, so it breaks
// when the shipped camera no longer fits the code. SetUp registers the component types and then
// switches the engine to that content; TearDown undoes this and deletes the temporary directory.
class Main3DCameraContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        pellum::common::RegisterFrameworkTypes();
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterAudioTypes();
        RegisterAssetsTypes();
        RegisterEffectsTypes();
        RegisterCameraTypes();
        pellum::common::ResetComponentSingletonsForTests();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a run without content
        // stops here with this message. TearDown still runs.
        ASSERT_TRUE(testing_support::UseShippedContent(h.engine, resources, tmp)) << "ctest sets QR_CONTENT";
    }
    void TearDown() override {
        RuntimeGlobalValue_C::FollowCameraObj.Reset();
        RuntimeGlobalValue_C::FollowCamera.Reset();
        RuntimeGlobalValue::CurrentLevelName.clear();
        // Members are destroyed in reverse order, so resources goes before the harness. The engine
        // is given the harness's own content back first, so that it is not left relying on this
        // fixture's.
        h.engine.SetContentSource(&h.content);
        pellum::common::ResetComponentSingletonsForTests();
        std::error_code ec;
        // The overload with an error code does not throw, so a directory that is missing or cannot
        // be deleted does not fail the test.
        std::filesystem::remove_all(tmp, ec);
    }

    const std::filesystem::path tmp = std::filesystem::temp_directory_path() / "qr-camera-content-test";
    testing_support::EngineHarness h;
    engine::Resources resources;
};

TEST_F(Main3DCameraContentTest, CarriesTheBlurAndBothOverlaysHidden) {
    engine::SceneObject* obj = engine::SceneObject::Instantiate(h.engine.LoadTemplate("Main3DCamera"));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->Tag(), "MainCamera");
    ASSERT_TRUE(obj->GetComponent<engine::Camera>());
    auto* blur = obj->GetComponent<ImageEffect_BlurBox>();
    ASSERT_TRUE(blur);
    EXPECT_FALSE(blur->Enabled()) << "the pause and defeat screens switch it on";
    // The template must also carry the shader reference; without it the component would be present
    // but have nothing to blur with.
    ASSERT_TRUE(blur->BlurBoxShader);
    EXPECT_EQ(blur->BlurBoxShader->Name(), "Hidden/BlurBox");
    for (const char* name : {"Camera_Effect01", "Camera_Effect02"}) {
        SCOPED_TRACE(name);
        engine::Transform* fx = Helper::FindChildByName(obj->GetTransform(), name);
        ASSERT_TRUE(fx);
        EXPECT_FALSE(fx->Owner()->ActiveSelf());
        // The argument true takes inactive objects into the search, which is needed because the
        // overlay was just found to be hidden.
        auto* r = fx->Owner()->GetComponentInChildren<engine::MeshRenderer>(true);
        ASSERT_TRUE(r);
        // Both overlay materials have to offer this property; a shader without it would fail here.
        EXPECT_TRUE(r->SharedMaterial()->HasProperty("_Alpha"));
    }
}

TEST_F(Main3DCameraContentTest, AChapterTwoLevelShowsTheFirstOverlay) {
    engine::SceneObject* obj = engine::SceneObject::Instantiate(h.engine.LoadTemplate("Main3DCamera"));
    ASSERT_TRUE(obj);
    engine::SceneObject* girl = engine::SceneObject::Create("Girl");
    RuntimeGlobalValue_C::FollowCameraObj = obj;
    // Has to be set before SetCamera, which picks the overlay from the level name while
    // installing.
    RuntimeGlobalValue::CurrentLevelName = "Level-2-2";
    FollowCameraBase::SetCamera<FollowCamera_Overlook>(girl->GetTransform(), {-10.09f, 11.01f, -1.096f}, {45, 90, 0});
    EXPECT_TRUE(Helper::FindChildByName(obj->GetTransform(), "Camera_Effect01")->Owner()->ActiveSelf());
    // The second overlay stays hidden: a level name of this chapter switches on just the first
    // one.
    EXPECT_FALSE(Helper::FindChildByName(obj->GetTransform(), "Camera_Effect02")->Owner()->ActiveSelf());
    h.RunFrames(2);
    // Searches the log for the word anywhere, so trouble while loading the template counts as well
    // as trouble in the two frames.
    EXPECT_FALSE(h.log.Contains("error"));
}

}  // namespace
