// The colour-blind aid on colour boxes, drawn by the OpenGL backend (SDL's
// offscreen driver) and seen from straight above: with the option on, the
// top face shows stripes across x for red, dots for green (marks both ways,
// with clear lines between them) and both for a merged yellow, where the
// same frame with the option off shows none;
// turning the option off mid-level takes them away again. And the levers'
// symbols that stand in for their knobs' tints.
#include "PuzzleHarness.h"

#include "controls/puzzles/ColorBoxPattern.h"
#include "controls/puzzles/ColorBox_Control.h"
#include "controls/puzzles/ColourAidMark.h"
#include "controls/puzzles/SwitchBase_Control.h"
#include "framework/Helper.h"
#include "game/PlayerSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

using namespace orvane::indiegame;
using namespace pellum::levelmaker;
using puzzles_test::PuzzleHarness;
using Stripes = ColorBoxPattern::Stripes;

TEST(ColorBoxStripes, EachPrimaryHasItsStripesAndTheirWidthGrowsWithTheChannel) {
    struct Case {
        engine::Color32 colour;
        Stripes stripes;
    };
    const Case cases[] = {
        {{255, 0, 0, 255}, {5, 0, 0, false}},      // red: light lines on a dark colour
        {{0, 255, 0, 255}, {0, 5, 0, true}},       // green is light: dark lines
        {{0, 0, 255, 255}, {0, 0, 5, false}},
        {{255, 255, 0, 255}, {5, 5, 0, true}},     // red and green merged
        {{255, 255, 255, 255}, {5, 5, 5, true}},
        {{128, 0, 0, 255}, {3, 0, 0, false}},      // half a red: thinner stripes
        {{39, 40, 0, 255}, {0, 2, 0, false}},      // below 40 no stripes; at 40 the thinnest
        {{0, 0, 0, 255}, {0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        const Stripes s = ColorBoxPattern::StripesOf(c.colour);
        EXPECT_EQ(s, c.stripes) << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b) << " gives "
                                << s.red << "/" << s.green << "/" << s.blue << " dark " << s.darkLines;
    }
    // The same stripes share one texture.
    EXPECT_EQ(ColorBoxPattern::TextureOf({7, 0, 0, false}), ColorBoxPattern::TextureOf({7, 0, 0, false}));
    EXPECT_NE(ColorBoxPattern::TextureOf({7, 0, 0, false}), ColorBoxPattern::TextureOf({0, 7, 0, false}));
}

// The levers' knobs differ by tint only: with the aid each kind shows its
// own symbol (pieces of its "Shape"), mid-level too.
TEST(LeverAidMark, EachKindOfLeverShowsItsOwnSymbolWhileTheAidIsOn) {
    PlayerSettings::ResetForTests();
    PuzzleHarness h;
    struct Kind {
        InteractItemType type;
        const char* piece;  // a piece only this kind's symbol has
    };
    const Kind kinds[] = {{InteractItemType::WallSwitch, "Bar"},
                          {InteractItemType::ColorBoxSwitch, "Top"},
                          {InteractItemType::SlatesSwitch, "Diamond"}};
    std::vector<ColourAidMark*> marks;
    float x = -4;
    for (const Kind& k : kinds) {
        auto* lever = h.Add<SwitchBase_Control>(k.type, {x += 3, 0, 4});
        ASSERT_TRUE(lever) << int(k.type);
        auto* mark = lever->GetComponentInChildren<ColourAidMark>(true);
        ASSERT_TRUE(mark) << int(k.type);
        EXPECT_TRUE(pellum::common::Helper::FindChildByName(mark->GetTransform(), k.piece)) << k.piece;
        for (const Kind& other : kinds)
            if (other.piece != k.piece)
                EXPECT_FALSE(pellum::common::Helper::FindChildByName(mark->GetTransform(), other.piece)) << other.piece;
        marks.push_back(mark);
    }
    h.RunFrames(2);
    for (auto* m : marks) EXPECT_FALSE(m->Shown()) << "off by default";
    PlayerSettings::Current().colourBlindAid = true;
    h.RunFrames(1);
    for (auto* m : marks) EXPECT_TRUE(m->Shown());
    PlayerSettings::Current().colourBlindAid = false;
    h.RunFrames(1);
    for (auto* m : marks) EXPECT_FALSE(m->Shown());
    PlayerSettings::ResetForTests();
}

class ColorBoxPatternGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerSettings::ResetForTests();
        engine::WindowOptions o;
        o.width = 240;
        o.height = 240;
        o.vsync = false;
        o.frameCap = 0;
        render = engine::RenderSystem::CreateWindowed(o);
        ASSERT_TRUE(render) << "no OpenGL window (is SDL_VIDEODRIVER=offscreen set?)";
        h.engine.AddSystem(render.get());
        auto* camObj = engine::SceneObject::Create("TopCamera");
        camObj->GetTransform()->SetPosition({0, 10, 0});
        camObj->GetTransform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
        cam = camObj->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 2.6f;
        cam->backgroundColor = {0.3f, 0.3f, 0.32f, 1};
    }
    void TearDown() override {
        if (render) h.engine.RemoveSystem(render.get());
        PlayerSettings::ResetForTests();
    }
    std::shared_ptr<engine::Texture2D> Frame() {
        h.RunFrames(2);
        return engine::Screenshot::Capture();
    }
    const uint8_t* At(const engine::Texture2D& t, float x, float z) const {
        engine::Vector3 s = cam->WorldToScreenPoint({x, 1.41f, z});
        int px = static_cast<int>(s.x), py = static_cast<int>(s.y);
        px = std::clamp(px, 0, t.Width() - 1);
        py = std::clamp(py, 0, t.Height() - 1);
        return &t.Pixels()[(static_cast<size_t>(py) * t.Width() + px) * 4];
    }
    // Runs of pattern ink along a line over the box's top face at `centre`
    // (x when `alongX`, else z; the face's middle 70 %), `offset` off its
    // middle: pixels that differ from the plain frame by more than 40 in a
    // channel.
    int InkRuns(const engine::Texture2D& on, const engine::Texture2D& off, engine::Vector3 centre, bool alongX,
                float offset) const {
        int runs = 0;
        bool inInk = false;
        for (float d = -0.5f; d <= 0.5f; d += 0.01f) {
            const float x = centre.x + (alongX ? d : offset), z = centre.z + (alongX ? offset : d);
            const uint8_t *a = At(on, x, z), *b = At(off, x, z);
            bool ink = false;
            for (int c = 0; c < 3; ++c) ink |= std::abs(int(a[c]) - int(b[c])) > 40;
            if (ink && !inInk) ++runs;
            inInk = ink;
        }
        return runs;
    }
    // The most and the fewest runs over parallel lines across the face.
    std::pair<int, int> Runs(const engine::Texture2D& on, const engine::Texture2D& off, engine::Vector3 centre,
                             bool alongX) const {
        int most = 0, fewest = 1000;
        for (float o = -0.3f; o <= 0.3f; o += 0.025f) {
            const int n = InkRuns(on, off, centre, alongX, o);
            most = std::max(most, n);
            fewest = std::min(fewest, n);
        }
        return {most, fewest};
    }
    // Stripes across x (or z): some line across the face meets three or more.
    bool StripedAcross(const engine::Texture2D& on, const engine::Texture2D& off, engine::Vector3 c, bool x) const {
        return Runs(on, off, c, x).first >= 3;
    }
    // No stripes across x (or z): every line meets ink at most once.
    bool PlainAcross(const engine::Texture2D& on, const engine::Texture2D& off, engine::Vector3 c, bool x) const {
        return Runs(on, off, c, x).first <= 1;
    }

    PuzzleHarness h;
    std::unique_ptr<engine::RenderSystem> render;
    engine::Camera* cam = nullptr;
};

TEST_F(ColorBoxPatternGlTest, StripesShowEachPrimaryOnTheFaceAndAMergedColourShowsBoth) {
    auto* red = h.Add<ColorBox_Control>(InteractItemType::ColorBox, {-1.2f, 0, 0}, "r", "1", "255,0,0,255");
    auto* green = h.Add<ColorBox_Control>(InteractItemType::ColorBox, {1.2f, 0, 0}, "g", "1", "0,255,0,255");
    ASSERT_TRUE(red && green);
    const engine::Vector3 r = red->GetTransform()->Position(), g = green->GetTransform()->Position();
    auto off = Frame();
    ASSERT_TRUE(off);
    auto* redPattern = red->Owner()->GetComponent<ColorBoxPattern>();
    ASSERT_TRUE(redPattern);
    EXPECT_FALSE(redPattern->Shown());

    // Turned on while the level runs.
    PlayerSettings::Current().colourBlindAid = true;
    auto on = Frame();
    ASSERT_TRUE(on);
    EXPECT_TRUE(redPattern->Shown());
    EXPECT_TRUE(StripedAcross(*on, *off, r, true)) << "red: stripes across x";
    EXPECT_TRUE(PlainAcross(*on, *off, r, false)) << "red: none across z";
    EXPECT_TRUE(StripedAcross(*on, *off, g, true)) << "green: dots across x";
    EXPECT_TRUE(StripedAcross(*on, *off, g, false)) << "and across z";
    EXPECT_EQ(Runs(*on, *off, g, true).second, 0) << "green: dots, not lines: some rows miss them";
    EXPECT_EQ(Runs(*on, *off, g, false).second, 0) << "and some columns";
    EXPECT_GE(Runs(*on, *off, r, true).second, 3) << "red: every row crosses its stripes";

    // The merge gives the surviving box the sum of both colours; the stripes
    // follow in the next frame.
    green->SetColor(ColorBox_Control::MergeColor(green->color, red->color));
    auto merged = Frame();
    ASSERT_TRUE(merged);
    EXPECT_EQ(green->Owner()->GetComponent<ColorBoxPattern>()->Current(),
              ColorBoxPattern::StripesOf({255, 255, 0, 255}));

    // Off again mid-level: the faces are plain; against that frame the
    // merged yellow showed stripes both ways.
    PlayerSettings::Current().colourBlindAid = false;
    auto plain = Frame();
    ASSERT_TRUE(plain);
    EXPECT_FALSE(redPattern->Shown());
    EXPECT_EQ(Runs(*plain, *off, r, true).first, 0);
    EXPECT_EQ(Runs(*plain, *off, r, false).first, 0);
    EXPECT_TRUE(StripedAcross(*merged, *plain, g, true)) << "yellow: stripes across x";
    EXPECT_TRUE(StripedAcross(*merged, *plain, g, false)) << "and across z";

    if (const char* dir = std::getenv("QR_SHOT_DIR")) {
        engine::Screenshot::WritePng(*off, std::string(dir) + "/colour-boxes-off.png");
        engine::Screenshot::WritePng(*on, std::string(dir) + "/colour-boxes-on.png");
        engine::Screenshot::WritePng(*merged, std::string(dir) + "/colour-boxes-merged.png");
    }
}

}  // namespace
