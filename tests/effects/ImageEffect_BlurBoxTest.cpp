// The camera blur's life on the null renderer: its shader from the
// template, its material made on the first blurred frame and dropped when
// the screens switch it off, and switching itself off on devices that
// cannot blur.
#include "support/EngineHarness.h"

#include "effects/EffectsTypes.h"
#include "effects/ImageEffect_BlurBox.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

using orvane::indiegame::ImageEffect_BlurBox;

// %SHADER% is replaced by a shader name for each camera, so the same template serves both the
// working and the missing shader.
constexpr const char* kCamera = R"({"name":"Main3DCamera","tag":"MainCamera","components":[
    {"type":"engine.Camera"},
    {"type":"orvane.indiegame.ImageEffect_BlurBox","BlurBoxShader":"%SHADER%","BlurSize":0.5}]})";

// Follows the blur component through enabling, drawing and disabling on a renderer that draws
// nothing. MakeCamera turns the template into a camera and returns its blur; a test then runs
// frames and looks at whether the effect is still enabled and whether it holds a material. The
// renderer must be registered for this, since the material is made while a frame is drawn.
class BlurBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        orvane::indiegame::RegisterEffectsTypes();
        render = engine::RenderSystem::CreateNull(320, 240);
        h.engine.AddSystem(render.get());
    }
    void TearDown() override {
        // The engine keeps a raw pointer, and render is destroyed before h, so it has to be taken
        // out first. The device override is global and would otherwise reach later tests.
        h.engine.RemoveSystem(render.get());
        engine::SystemInfo::ClearOverride();
    }
    ImageEffect_BlurBox* MakeCamera(const std::string& shader = "Hidden/BlurBox") {
        std::string json = kCamera;
        // 8 is the length of %SHADER%; the two have to change together.
        json.replace(json.find("%SHADER%"), 8, shader);
        // The counter gives each call a template path of its own, Main3DCamera-1, then -2, so a
        // second camera with another shader does not reuse the first one's path.
        const std::string path = "Main3DCamera-" + std::to_string(++made);
        h.AddTemplate(path, json);
        engine::SceneObject* cam = engine::SceneObject::Instantiate(h.engine.LoadTemplate(path));
        return cam->GetComponent<ImageEffect_BlurBox>();
    }

    testing_support::EngineHarness h;
    std::unique_ptr<engine::RenderSystem> render;
    int made = 0;
};

TEST_F(BlurBoxTest, TheMaterialIsMadeOnTheFirstBlurredFrameAndDroppedWhenSwitchedOff) {
    ImageEffect_BlurBox* blur = MakeCamera();
    ASSERT_TRUE(blur);
    ASSERT_TRUE(blur->BlurBoxShader) << "the template names the shader";
    EXPECT_EQ(blur->BlurBoxShader->Name(), "Hidden/BlurBox");

    h.RunFrames(1);
    ASSERT_TRUE(blur->Enabled());
    ASSERT_TRUE(blur->BlurBoxMaterial) << "blurring needs the material";
    EXPECT_TRUE(blur->BlurBoxMaterial->dontSave);
    EXPECT_EQ(blur->BlurBoxMaterial->GetShader(), blur->BlurBoxShader);

    // The material must be gone before any frame is run, and the frame after that must not bring
    // it back.
    blur->SetEnabled(false);
    EXPECT_FALSE(blur->BlurBoxMaterial) << "disabling destroys the material at once";
    h.RunFrames(1);
    EXPECT_FALSE(blur->BlurBoxMaterial) << "a disabled effect does not draw";

    blur->SetEnabled(true);
    h.RunFrames(1);
    EXPECT_TRUE(blur->BlurBoxMaterial) << "switched on again, it makes a fresh one";
}

// The effect stays enabled here: strength 0 is a plain copy, not a reason to switch off, and three
// frames pass without the material being made.
TEST_F(BlurBoxTest, StrengthZeroCopiesThePictureWithoutAMaterial) {
    ImageEffect_BlurBox* blur = MakeCamera();
    blur->BlurSize = 0;
    h.RunFrames(3);
    EXPECT_TRUE(blur->Enabled());
    EXPECT_FALSE(blur->BlurBoxMaterial);
}

TEST_F(BlurBoxTest, TheScreensReachTheStrengthThroughTheRegisteredField) {
    ImageEffect_BlurBox* blur = MakeCamera();
    const engine::TypeInfo* t = engine::FindTypeInfo(typeid(*blur));
    ASSERT_TRUE(t);
    const engine::FieldInfo* f = t->FindField("BlurSize");
    ASSERT_TRUE(f);
    // Goes through the registered field both ways: read stores a JSON value in the component,
    // write gives it back. 0.25 is exact as a float, so the double comparison holds; a value such
    // as 0.1 would come back slightly changed.
    f->read(blur, engine::JsonValue(0.25), {});
    EXPECT_FLOAT_EQ(blur->BlurSize, 0.25f);
    EXPECT_DOUBLE_EQ(f->write(blur, {}).AsNumber(), 0.25);
}

// Each case breaks one condition only: the first keeps a good shader and takes away image effects,
// the second does the reverse.
TEST_F(BlurBoxTest, DevicesThatCannotBlurSwitchTheEffectOffAtStart) {
    struct Case {
        const char* what;
        bool imageEffects;
        const char* shader;
    };
    for (const Case& c : {Case{"no image effects", false, "Hidden/BlurBox"}, Case{"missing shader", true, "No/Such"}}) {
        SCOPED_TRACE(c.what);
        engine::DeviceInfo info = engine::SystemInfo::Current();
        info.supportsImageEffects = c.imageEffects;
        // Set before the camera is made, because the component checks the device when it starts.
        // The copy of the current values keeps the other fields as they were.
        engine::SystemInfo::Override(info);
        ImageEffect_BlurBox* blur = MakeCamera(c.shader);
        h.RunFrames(2);
        EXPECT_FALSE(blur->Enabled());
        EXPECT_FALSE(blur->BlurBoxMaterial);
        EXPECT_TRUE(h.log.Contains("blur disabled"));
        // Removed at once, so the next case does not run with two cameras in the scene.
        engine::SceneObject::DestroyImmediate(blur->Owner());
        engine::SystemInfo::ClearOverride();
    }
}

}  // namespace
