// Dialogs shown over the start menu hide the menu under their box: what
// the 2D overlay receives is composited here, point by point, as the
// renderer blends it (source alpha, in list order, textures sampled).
#include "UiTestKit.h"

#include "ui/UI_MessageBox.h"

#include "game/GameSetting.h"

#include "framework/Helper.h"

#include "engine/render/DrawList2D.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/TextRaster.h"
#include "engine/widgets/WidgetDraw.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace orvane::indiegame;

namespace {

// Alpha of a texture at `uv` (nearest texel; rows run bottom to top). The
// white texture (handle 0) or one that is gone counts as opaque.
float TextureAlpha(engine::TextureHandle h, engine::Vector2 uv) {
    if (h.id == 0) return 1;
    auto tex = engine::Texture2D::FindByHandle(h);
    if (!tex || tex->Width() <= 0 || tex->Height() <= 0) return 1;
    int x = std::clamp(static_cast<int>(std::floor(uv.x * static_cast<float>(tex->Width()))), 0, tex->Width() - 1);
    int y = std::clamp(static_cast<int>(std::floor(uv.y * static_cast<float>(tex->Height()))), 0, tex->Height() - 1);
    return tex->Pixels()[static_cast<size_t>(y * tex->Width() + x) * 4 + 3] / 255.f;
}

struct Triangle {
    size_t command;
    uint32_t first;  // index of its first index in the list
};

// Every triangle of the list in draw order.
std::vector<Triangle> Triangles(const engine::DrawList2D& list) {
    std::vector<Triangle> out;
    for (size_t c = 0; c < list.commands.size(); ++c) {
        const engine::DrawCmd2D& cmd = list.commands[c];
        for (uint32_t i = 0; i + 2 < cmd.indexCount; i += 3) out.push_back({c, cmd.firstIndex + i});
    }
    return out;
}

// The alpha triangle `t` lays over point `p` (0 where it does not cover it).
float CoverageAt(const engine::DrawList2D& list, const Triangle& t, engine::Vector2 p) {
    const engine::DrawCmd2D& cmd = list.commands[t.command];
    if (cmd.clip.width > 0 && !(p.x >= cmd.clip.x && p.x <= cmd.clip.x + cmd.clip.width && p.y >= cmd.clip.y &&
                                p.y <= cmd.clip.y + cmd.clip.height))
        return 0;
    const engine::Vertex2D& a = list.vertices[list.indices[t.first]];
    const engine::Vertex2D& b = list.vertices[list.indices[t.first + 1]];
    const engine::Vertex2D& c = list.vertices[list.indices[t.first + 2]];
    float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::fabs(d) < 1e-6f) return 0;
    float wa = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
    float wb = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
    float wc = 1 - wa - wb;
    const float eps = -1e-4f;
    if (wa < eps || wb < eps || wc < eps) return 0;
    engine::Vector2 uv{wa * a.u + wb * b.u + wc * c.u, wa * a.v + wb * b.v + wc * c.v};
    // Vertex colours are flat per quad here: take the first corner's alpha.
    float va = static_cast<float>(a.rgba >> 24) / 255.f;
    return va * TextureAlpha(cmd.texture, uv);
}

// A colour no shipped screen uses, to find the menu's text in the list.
const engine::Color kMarker{1, 0, 1, 1};
bool IsMarker(uint32_t rgba) { return (rgba & 0x00FFFFFFu) == (engine::PackColor(kMarker) & 0x00FFFFFFu); }

class DialogCover : public ui_test::UiTest {
protected:
    DialogCover() {
        h.engine.SetContentSource(&resources);
        GameSetting::Instance().Load();
    }

    // The start menu with its menu open (as after the first touch).
    void OpenStartMenu() {
        ASSERT_NE(Manager()->ShowUI("UI_StartMenu", {}), nullptr);
        Frames(2);
        Tap("UI_StartMenu/TouchBtn");
        Seconds(3);
    }

    // How much of the start menu's text still shows at the worst point under
    // the dialog's box (1: all of it, 0: none), over the points checked.
    float WorstShowThrough(UIBase* dialog, int& points) {
        UIBase* menu = Manager()->GetUI("UI_StartMenu");
        EXPECT_NE(menu, nullptr);
        if (!menu) return 1;
        std::vector<engine::Label*> labels;
        menu->Owner()->GetComponentsInChildren<engine::Label>(labels, false);
        for (engine::Label* l : labels) l->SetColor(kMarker);

        engine::Transform* boxT = pellum::common::Helper::FindChildByName(dialog->GetTransform(), "Box");
        EXPECT_NE(boxT, nullptr);
        if (!boxT) return 1;
        engine::Vector2 c[4];
        boxT->Owner()->GetComponent<engine::Sprite>()->ScreenCorners(c);
        const float corner = 20;  // the rounded corners let the edge through
        auto insideBox = [&](engine::Vector2 p) {
            return p.x > c[0].x + corner && p.x < c[2].x - corner && p.y > c[0].y + corner && p.y < c[2].y - corner;
        };

        widgets.Layout();
        engine::DrawList2D list;
        widgets.Draw(list);
        std::vector<Triangle> tris = Triangles(list);
        float worst = 0;
        points = 0;
        for (size_t i = 0; i < tris.size(); ++i) {
            const Triangle& t = tris[i];
            const engine::Vertex2D& a = list.vertices[list.indices[t.first]];
            const engine::Vertex2D& b = list.vertices[list.indices[t.first + 1]];
            const engine::Vertex2D& v = list.vertices[list.indices[t.first + 2]];
            if (!IsMarker(a.rgba)) continue;
            // The centre of the triangle and the points halfway to its corners.
            engine::Vector2 m{(a.x + b.x + v.x) / 3, (a.y + b.y + v.y) / 3};
            const engine::Vector2 samples[] = {m, {(m.x + a.x) / 2, (m.y + a.y) / 2}, {(m.x + b.x) / 2, (m.y + b.y) / 2},
                                               {(m.x + v.x) / 2, (m.y + v.y) / 2}};
            for (engine::Vector2 p : samples) {
                if (!insideBox(p)) continue;
                ++points;
                float through = 1;
                for (size_t j = i + 1; j < tris.size(); ++j) through *= 1 - CoverageAt(list, tris[j], p);
                worst = std::max(worst, through);
            }
        }
        return worst;
    }

    engine::Resources resources;
};

// A dialog over the start menu: its backdrop shades the menu, its box
// hides it. Less than one level in 255 of the menu's text may show.
TEST_F(DialogCover, ADialogsBoxHidesTheStartMenuUnderIt) {
    if (!engine::TextRaster::Instance().Available()) GTEST_SKIP() << "no UI font on this machine";
    struct Case {
        const char* screen;
        std::function<std::any()> param;
    };
    const Case cases[] = {
        {"UI_Restart", [] { return std::any(std::function<void(bool)>([](bool) {})); }},
        {"UI_MessageBox",
         [] { return std::any(UI_MessageBox::MessageBoxInfo{"#Level_NotHere", UI_MessageBox::MessageButton::OK, {}}); }},
    };
    for (const char* code : {"En", "Chs"}) {
        UI_Localization::UseLanguage(code);
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(code) + " " + k.screen);
            OpenStartMenu();
            UIBase* dialog = Manager()->ShowUI(k.screen, k.param());
            ASSERT_NE(dialog, nullptr);
            Seconds(2);
            int points = 0;
            float through = WorstShowThrough(dialog, points);
            EXPECT_GE(points, 16) << "two of the menu's buttons lie under the box";
            EXPECT_LT(through, 1.f / 255.f) << "the menu's text shows through the box";
            Manager()->CloseAllUI(true);
            Frames(2);
        }
    }
}

// The backdrop does shade what it does not hide: outside the box the
// menu's text stays visible, dimmed (the layouts ask for a shade there,
// not a wall).
TEST_F(DialogCover, TheBackdropOnlyShadesTheMenuOutsideTheBox) {
    if (!engine::TextRaster::Instance().Available()) GTEST_SKIP() << "no UI font on this machine";
    OpenStartMenu();
    UIBase* dialog = Manager()->ShowUI("UI_Restart", std::any(std::function<void(bool)>([](bool) {})));
    ASSERT_NE(dialog, nullptr);
    Seconds(2);
    UIBase* menu = Manager()->GetUI("UI_StartMenu");
    ASSERT_NE(menu, nullptr);
    engine::Transform* credits = pellum::common::Helper::FindChildByName(menu->GetTransform(), "CreditsBtn");
    ASSERT_NE(credits, nullptr);
    std::vector<engine::Label*> labels;
    credits->Owner()->GetComponentsInChildren<engine::Label>(labels, false);
    ASSERT_FALSE(labels.empty());
    labels[0]->SetColor(kMarker);
    widgets.Layout();
    engine::DrawList2D list;
    widgets.Draw(list);
    std::vector<Triangle> tris = Triangles(list);
    int seen = 0;
    for (size_t i = 0; i < tris.size(); ++i) {
        const engine::Vertex2D& a = list.vertices[list.indices[tris[i].first]];
        if (!IsMarker(a.rgba)) continue;
        const engine::Vertex2D& b = list.vertices[list.indices[tris[i].first + 1]];
        const engine::Vertex2D& v = list.vertices[list.indices[tris[i].first + 2]];
        engine::Vector2 p{(a.x + b.x + v.x) / 3, (a.y + b.y + v.y) / 3};
        float through = 1;
        for (size_t j = i + 1; j < tris.size(); ++j) through *= 1 - CoverageAt(list, tris[j], p);
        ++seen;
        EXPECT_GT(through, 0.2f) << "the credits button is shaded, not hidden";
        EXPECT_LT(through, 0.8f) << "the backdrop shades the menu";
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
