// The shipped screen templates and localisation files, read from content/.
#include "UiTestKit.h"

#include "ui/UI_LevelMap.h"
#include "ui/UI_Main.h"
#include "ui/UI_Controls.h"
#include "ui/UI_Option.h"
#include "ui/UI_StartMenu.h"
#include "ui/LineButton.h"
#include "ui/UI_MessageBox.h"
#include "ui/UI_Talk.h"
#include "ui/UI_Update.h"

#include "game/GameSetting.h"
#include "game/PlayerSettings.h"

#include "framework/Helper.h"

#include "engine/codec/XmlTextTable.h"
#include "engine/resources/Resources.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/TextRaster.h"
#include "engine/widgets/TouchControls.h"

#include <cmath>
#include <map>
#include <set>

using namespace orvane::indiegame;

namespace {

// Every screen the game shows, with the objects its code reacts to.
const std::map<std::string, std::vector<std::string>> kScreens = {
    {"UI_Logo_Warning", {}},
    {"UI_Logo", {}},
    {"UI_Logo_Sornet", {}},
    {"UI_Update_Force", {"UpdateBtn"}},
    {"UI_Update_Weak", {"UpdateBtn", "CancelBtn"}},
    {"UI_StartMenu", {"TouchBtn", "NewGameBtn", "ContinueBtn", "CreditsBtn"}},
    {"UI_LevelMap", {"Chapter-1", "Chapter-2", "Chapter-3", "Chapter-4", "Chapter-5", "Chapter-6", "Level-1", "Level-2",
                     "Level-3", "Level-4", "Level-5", "Level-6", "BackBtn"}},
    {"UI_Option", {"BackBtn", "MusicBtn", "SoundBtn"}},
    {"UI_About", {}},
    {"UI_About_End", {}},
    {"UI_Restart", {"RestartBtn", "QuitBtn"}},
    {"UI_Loading", {}},
    {"UI_Main", {"MenuBtn"}},
    {"UI_PauseMenu", {"ResumeBtn", "RestartBtn", "OptionBtn", "QuitBtn"}},
    {"UI_Lose", {"RestartBtn", "QuitBtn"}},
    {"UI_Chapter_Black", {}},
    {"UI_Chapter_White", {}},
    {"UI_BlackScreen", {}},
    {"UI_ChatBubbles", {}},
    {"UI_Talk", {}},
    {"UI_MessageBox", {}},
};
// Buttons that must carry a LineButton besides the plain Button. Names that only appear elsewhere,
// such as MenuBtn or TouchBtn, are held to the plain Button alone.
const std::vector<std::string> kLineButtons = {"UpdateBtn", "CancelBtn", "NewGameBtn", "ContinueBtn", "CreditsBtn",
                                               "ResumeBtn", "OptionBtn", "QuitBtn",   "RestartBtn"};
// The codes serve both to select a language and to build the path of its file.
const char* kLanguages[] = {"Chs", "Cht", "En", "Jp"};

// Runs against the real content instead of templates written in the test, so a broken reference or
// a missing key in the shipped files shows up here.
class Content : public ui_test::UiTest {
protected:
    Content() {
        // Content must be readable before the settings load and before any screen is shown.
        h.engine.SetContentSource(&resources);
        GameSetting::Instance().Load();
    }

    // Reads one language file into a sorted map. A missing file is parsed as empty text and
    // reported as a failure, but the function still returns. It uses EXPECT because ASSERT needs a
    // function that returns void.
    static std::map<std::string, std::string> Table(const std::string& code) {
        auto text = engine::Resources::ReadPackageFile(UI_Localization::FilePath(code));
        engine::XmlTextTable t = engine::ReadXmlTextTable(text ? *text : "");
        EXPECT_TRUE(text.has_value()) << code;
        EXPECT_EQ(t.error, "") << code;
        return {t.entries.begin(), t.entries.end()};
    }
    // The shown parameter each screen needs to run its show step.
    static std::any ParamFor(const std::string& name) {
        // std::any hands a value back only under its exact type, so each value is built as the
        // type the screen asks for. A lambda, for instance, is wrapped in
        // std::function<void(bool)> first.
        if (name == "UI_Chapter_Black" || name == "UI_Chapter_White") return std::any(2);
        if (name == "UI_BlackScreen") return std::any(false);
        if (name == "UI_Restart") return std::any(std::function<void(bool)>([](bool) {}));
        if (name == "UI_Talk") return std::any(TalkData{"#Loading", 5.f});
        if (name == "UI_MessageBox")
            return std::any(UI_MessageBox::MessageBoxInfo{"#Loading", UI_MessageBox::MessageButton::Yes | UI_MessageBox::MessageButton::No, {}});
        if (name == "UI_Update_Force" || name == "UI_Update_Weak") {
            HttpCommunication::VersionInfo::Result r;
            r.tiptxt = "A newer version with more rooms is ready.";
            r.download_url = "https://example.org/";
            return std::any(r);
        }
        if (name == "UI_ChatBubbles") {
            static engine::Transform* speaker = nullptr;
            speaker = engine::SceneObject::Create("Speaker")->GetTransform();
            // The items are wrapped one by one, and the text is made a std::string because a bare
            // literal would be stored as a const char pointer.
            return std::any(std::vector<std::any>{std::any(std::string("…")), std::any(speaker), std::any(2.f)});
        }
        // An empty any means the screen needs no parameter.
        return {};
    }
    engine::Resources resources;
};

TEST_F(Content, EveryScreenLoadsUnderItsOwnNameWithTheObjectsItsCodeNames) {
    for (const auto& [name, objects] : kScreens) {
        SCOPED_TRACE(name);
        // Cleared for each screen, so the lines examined below belong to this one alone.
        h.log.Clear();
        UIBase* ui = Manager()->ShowUI(name, ParamFor(name));
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->ScreenName(), name);
        Frames(2);
        for (const std::string& o : objects) {
            engine::Transform* t = pellum::common::Helper::FindChildByName(ui->GetTransform(), o);
            // ASSERT leaves the test at once, since t is dereferenced on the next line.
            ASSERT_NE(t, nullptr) << o;
            EXPECT_TRUE(t->Owner()->GetComponent<engine::Button>()) << o << " is a button";
            // QuitBtn on UI_Lose must be a line button, for example, while MenuBtn on UI_Main
            // passes as a plain one.
            bool line = std::find(kLineButtons.begin(), kLineButtons.end(), o) != kLineButtons.end() &&
                        name != "UI_Option" && name != "UI_LevelMap";
            if (line) {
                EXPECT_TRUE(t->Owner()->GetComponent<LineButton>()) << o << " is a line button";
            }
        }
        for (const std::string& l : h.log.Lines()) {
            if (l.find("SdkConfig.json") == std::string::npos) {  // the platform bridge's file, not a screen's
                // rfind with position 0 tests for a prefix: any line that does not start with
                // "info:", such as an error logged while loading, fails the screen that caused it.
                EXPECT_TRUE(l.rfind("info:", 0) == 0) << l;
            }
        }
        // Unloads the screen before the next is shown, so each is looked at on its own.
        Manager()->CloseAllUI(true);
        Frames();
    }
}

TEST_F(Content, ScreensHoldTheWidgetsTheirFieldsName) {
    auto* main = Manager()->ShowUI<UI_Main>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->aBtn && main->joystick && main->pauseBtn && main->touchControlRoot);
    // The action button stays hidden until the event channel asks for it.
    EXPECT_FALSE(main->aBtn->Visible());
    auto* map = Manager()->ShowUI<UI_LevelMap>();
    // The sizes alone are not enough, because a reference that was not resolved would still take
    // up a slot; the two loops below check each entry.
    EXPECT_EQ(map->chapterList.size(), 6u);
    EXPECT_EQ(map->levelList.size(), 6u);
    for (auto& t : map->chapterList) EXPECT_TRUE(t);
    for (auto& b : map->levelList) EXPECT_TRUE(b);
    auto* menu = Manager()->ShowUI<UI_StartMenu>();
    // ASSERT guards the indexing below. The positions matter because the menu picks its entries by
    // index.
    ASSERT_EQ(menu->btnList.size(), 4u);
    EXPECT_EQ(menu->btnList[0]->Name(), "ContinueBtn") << "the first entry is the one hidden without a game";
    EXPECT_EQ(menu->btnList[2]->Name(), "OptionBtn");
    auto* options = Manager()->ShowUI<UI_Option>();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->musicToggle && options->soundToggle && options->musicVolume && options->effectsVolume &&
                options->languageValue && options->fullScreenToggle && options->vsyncToggle && options->frameCapValue &&
                options->subtitlesToggle && options->sightToggle && options->gentleToggle &&
                options->motionToggle);
    auto* controls = Manager()->ShowUI<UI_Controls>();
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->walkModeValue && controls->deadZone && controls->message);
    EXPECT_TRUE(menu->touchPanel && menu->menuPanel && menu->girlObj && menu->versionLabel && menu->grid);
}

TEST_F(Content, TheFourLanguagesHaveTheSameKeysAndEveryKeyTheGameAsksFor) {
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const char* code : kLanguages) tables[code] = Table(code);
    // The keys requested by code, which no template would reveal. Keys found in the templates are
    // added in the loop below, and a new key used only in code has to be added here by hand.
    std::set<std::string> needed = {"#Chapter", "#Chapter_Title", "#Nascent", "#Exploring", "#Another", "#Lament", "#They",
                                    "#End",     "#OK",      "#Cancel",    "#Iknow",   "#Yes",    "#No"};
    for (const auto& [name, objects] : kScreens) {
        // The template is read without being shown, so its labels still hold the authored keys and
        // not translated text.
        engine::SceneObject* tpl = engine::Resources::LoadTemplate("UI/" + name);
        ASSERT_NE(tpl, nullptr) << name;
        std::vector<engine::Label*> labels;
        tpl->GetComponentsInChildren<engine::Label>(labels, true);
        for (engine::Label* l : labels)
            if (l->Text().rfind("#", 0) == 0) needed.insert(l->Text());
    }
    for (const char* code : kLanguages) {
        for (const std::string& key : needed) EXPECT_TRUE(tables[code].count(key)) << code << " lacks " << key;
        for (const auto& [key, text] : tables[code]) {
            // Chs is the reference: a key found in another language but not there counts as extra.
            EXPECT_TRUE(tables["Chs"].count(key)) << code << " has an extra key " << key;
            EXPECT_FALSE(text.empty()) << code << " " << key;
        }
    }
}

// The UI font is a CJK face: it sets curly quotes and other CJK-range
// punctuation a full em wide, which gaps English lines ("for  “Move up”  (Esc").
// No character of an English text may be wider than an "M".
TEST_F(Content, EnglishTextsUseNoCharacterTheFontSetsFullWidth) {
    // All the widths come from the rasteriser, so without a font there is nothing to measure.
    if (!engine::TextRaster::Instance().Available()) GTEST_SKIP() << "no UI font on this machine";
    auto& raster = engine::TextRaster::Instance();
    const int size = 40;
    // The limit is the width of an "M" at the same size as the characters measured below. The
    // check that follows rules out a width of zero.
    const int em = raster.MeasureWidth("M", size);
    ASSERT_GT(em, 0);
    for (const auto& [key, text] : Table("En")) {
        for (size_t i = 0; i < text.size();) {
            auto lead = static_cast<unsigned char>(text[i]);
            // Length of a UTF-8 character from its first byte. A curly quote starts with 0xE2,
            // which is below 0xF0 but not below 0xE0, so it takes 3 bytes. This relies on valid
            // UTF-8, with i on a first byte at each turn.
            size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // Plain ASCII is passed over; only multi-byte characters can be the full-width ones
            // looked for.
            if (n > 1) {
                std::string ch = text.substr(i, n);
                EXPECT_LE(raster.MeasureWidth(ch, size), em) << key << ": \"" << ch << "\" in \"" << text << "\"";
            }
            // Steps over the whole character, so the next turn starts on a first byte again.
            i += n;
        }
    }
}

// The credits name the game's roles, each once with what it covered, the
// libraries and the font with their licences, and thank the player; no
// line is repeated and no role text is shared, in any language.
TEST_F(Content, TheCreditsNameEachRoleOnceWithTheLibrariesFontAndLicences) {
    // Each name forms two keys: Design gives #Credits_Design for the heading and
    // #Credits_Design_Text for what it covered.
    const std::vector<std::string> roles = {"Design", "Program", "Art", "Sound", "Story", "Testing"};
    // These lines are literal text and not keys, so they read the same in every language and must
    // match character for character.
    const std::vector<std::string> licensed = {
        "SDL2 · zlib",       "Bullet Physics · zlib", "Recast & Detour · zlib", "OpenAL Soft · LGPL",
        "libsndfile · LGPL", "libmpv · GPL",          "OpenSSL · Apache-2.0",   "curl · curl licence",
        "pugixml · MIT",     "nlohmann/json · MIT",   "WenQuanYi Micro Hei · Apache-2.0"};
    for (const char* screen : {"UI_About", "UI_About_End"}) {
        SCOPED_TRACE(screen);
        engine::SceneObject* tpl = engine::Resources::LoadTemplate(std::string("UI/") + screen);
        ASSERT_NE(tpl, nullptr);
        std::vector<engine::Label*> labels;
        tpl->GetComponentsInChildren<engine::Label>(labels, true);
        std::vector<std::string> texts;
        for (engine::Label* l : labels) texts.push_back(l->Text());
        // A set drops duplicates, so equal sizes mean that no text occurs twice. Two empty labels
        // would count as a repeat too.
        std::set<std::string> distinct(texts.begin(), texts.end());
        EXPECT_EQ(distinct.size(), texts.size()) << "a line is repeated";
        for (const std::string& role : roles) {
            auto at = std::find(texts.begin(), texts.end(), "#Credits_" + role);
            ASSERT_NE(at, texts.end()) << role;
            // A heading at the very end has nothing after it, and the next line would read past
            // the vector.
            ASSERT_NE(at + 1, texts.end());
            EXPECT_EQ(*(at + 1), "#Credits_" + role + "_Text") << "what " << role << " covered follows it";
        }
        // Texts are joined with line breaks, so a library line is found only if it stands whole
        // within one label.
        std::string all;
        for (const std::string& t : texts) all += t + "\n";
        for (const std::string& l : licensed) EXPECT_NE(all.find(l), std::string::npos) << l;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "#Credits_Thanks"), 1);
    }
    for (const char* code : kLanguages) {
        std::map<std::string, std::string> table = Table(code);
        std::set<std::string> covered;
        // Six roles must give six different texts; if two shared one, the set would hold only
        // five.
        for (const std::string& role : roles) covered.insert(table["#Credits_" + role + "_Text"]);
        EXPECT_EQ(covered.size(), roles.size()) << code << ": each role says what it covered";
    }
}

// Every control and text of every screen stays on screen on phones
// (16:9, 19.5:9), tablets (4:3) and desktop windows (16:10), in every
// language.
TEST_F(Content, LayoutsFitPhoneTabletAndDesktopScreens) {
    if (!engine::TextRaster::Instance().Available()) GTEST_SKIP() << "no UI font on this machine";
    const engine::Vector2 sizes[] = {{1280, 720}, {2340, 1080}, {2048, 1536}, {1920, 1200}};
    int checked = 0;
    for (const char* code : kLanguages) {
        // Language and screen size are set before the screen is shown, so its texts and layout are
        // made for that pair from the start.
        UI_Localization::UseLanguage(code);
        for (engine::Vector2 size : sizes) {
            engine::Input::SetScreenSize(size);
            // Twenty screens remain once the bubbles are left out, so four languages and four
            // sizes make 320 showings.
            for (const auto& [name, objects] : kScreens) {
                if (name == "UI_ChatBubbles") continue;  // bubbles sit where the story puts them
                UIBase* ui = Manager()->ShowUI(name, ParamFor(name));
                ASSERT_NE(ui, nullptr);
                // Two frames let the layout settle before any corner is read.
                Frames(2);
                std::vector<engine::Widget*> widgets;
                ui->Owner()->GetComponentsInChildren<engine::Widget>(widgets, false);
                for (engine::Widget* w : widgets) {
                    engine::SceneObject* o = w->Owner();
                    bool isText = dynamic_cast<engine::Label*>(w) && !static_cast<engine::Label*>(w)->Text().empty();
                    bool isControl = o->GetComponent<engine::Button>() || o->GetComponent<engine::Joystick>() ||
                                     o->GetComponent<engine::ActionButton>();
                    // Bare pictures and containers may reach past the edge; only non-empty texts
                    // and things the player touches are held to the screen.
                    if (!isText && !isControl) continue;
                    bool inRoll = false;
                    // Climbs from the widget's own object to the root, so a text at any depth
                    // below an object named Roll is left out.
                    for (engine::Transform* p = o->GetTransform(); p; p = p->Parent())
                        inRoll |= p->Owner()->Name() == "Roll";
                    if (inRoll) continue;  // the credits scroll through the screen
                    engine::Vector2 c[4];
                    // Corner 0 is used as the lower left and corner 2 as the upper right, in
                    // pixels counted from the bottom left of the screen.
                    w->ScreenCorners(c);
                    ++checked;
                    // Overshoot of up to two pixels passes: on a 1280-wide screen a right edge at
                    // 1281.5 is accepted and one at 1283 is not.
                    const float slack = 2;
                    EXPECT_TRUE(c[0].x >= -slack && c[0].y >= -slack && c[2].x <= size.x + slack && c[2].y <= size.y + slack)
                        << code << " " << size.x << "x" << size.y << " " << name << "/" << o->Name() << " spans (" << c[0].x
                        << "," << c[0].y << ")-(" << c[2].x << "," << c[2].y << ")";
                }
                Manager()->CloseAllUI(true);
                Frames();
            }
        }
    }
    // Guards against an empty pass: if no widget were found, no expectation above would have run
    // and the test would succeed. Over 320 showings this asks for a little more than three widgets
    // each.
    EXPECT_GT(checked, 1000) << "the walk saw the controls and texts";
}

// A button's text lies inside the button: its touch area and the focus
// frame drawn around it cover the whole caption, in every language.
TEST_F(Content, EveryButtonsCaptionFitsInsideTheButton) {
    if (!engine::TextRaster::Instance().Available()) GTEST_SKIP() << "no UI font on this machine";
    // One size is enough for this test, which compares a caption with its own button and not with
    // the screen.
    engine::Input::SetScreenSize({1280, 720});
    int checked = 0;
    for (const char* code : kLanguages) {
        UI_Localization::UseLanguage(code);
        for (const auto& [name, objects] : kScreens) {
            if (name == "UI_ChatBubbles") continue;
            UIBase* ui = Manager()->ShowUI(name, ParamFor(name));
            ASSERT_NE(ui, nullptr);
            Frames(2);
            std::vector<engine::Button*> buttons;
            ui->Owner()->GetComponentsInChildren<engine::Button>(buttons, false);
            for (engine::Button* b : buttons) {
                auto* area = b->Owner()->GetComponent<engine::Widget>();
                // Without a widget the button has no rectangle to compare with.
                if (!area) continue;
                engine::Vector2 a[4];
                area->ScreenCorners(a);
                std::vector<engine::Label*> labels;
                b->Owner()->GetComponentsInChildren<engine::Label>(labels, false);
                for (engine::Label* l : labels) {
                    if (l->Text().empty()) continue;
                    engine::Vector2 t[4];
                    l->ScreenCorners(t);
                    ++checked;
                    const float slack = 1;
                    // Only the horizontal extent is compared. For a button from 100 to 300, a
                    // caption from 99.5 to 290 passes, while one that ends at 302 fails.
                    EXPECT_TRUE(t[0].x >= a[0].x - slack && t[2].x <= a[2].x + slack)
                        << code << " " << name << "/" << b->Owner()->Name() << ": \"" << l->Text() << "\" spans x " << t[0].x
                        << ".." << t[2].x << ", the button " << a[0].x << ".." << a[2].x;
                }
            }
            Manager()->CloseAllUI(true);
            Frames();
        }
    }
    // As in the layout test, a floor on the count keeps an empty walk from passing.
    EXPECT_GT(checked, 100) << "the walk saw the buttons' captions";
}

// Relative luminance of a colour (sRGB channels in 0..1).
double Luminance(engine::Color c) {
    // Undoes the sRGB curve for one channel, with a straight line for very dark values and a power
    // above them. 0.5 becomes about 0.214.
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so white gives 1 and black gives 0. Alpha is not looked at.
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// Contrast ratio of two colours, the same whichever way round they are passed. It runs from 1 for
// equal luminance to 21 for black on white, (1 + 0.05) / (0 + 0.05).
double Contrast(engine::Color a, engine::Color b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// Every text drawn on a filled background reads on it: the label against
// its parent's sprite and against each solid sibling sprite drawn under it
// (a toggle's checkmark, a button's face), at least 4.5 : 1.
TEST_F(Content, TextReadsOnTheBackgroundsItIsDrawnOn) {
    int pairs = 0;
    for (const auto& [name, objects] : kScreens) {
        // Colours are taken from the template as authored, so no show step or tween can have
        // changed them.
        engine::SceneObject* tpl = engine::Resources::LoadTemplate("UI/" + name);
        ASSERT_NE(tpl, nullptr) << name;
        std::vector<engine::Label*> labels;
        tpl->GetComponentsInChildren<engine::Label>(labels, true);
        for (engine::Label* l : labels) {
            engine::Transform* parent = l->Owner()->GetTransform()->Parent();
            // A label at the root has neither a parent nor siblings to lie on.
            if (l->Text().empty() || !parent) continue;
            std::vector<engine::Sprite*> under;
            // The parent's sprite counts whatever its depth; the siblings below have to lie lower
            // than the label.
            if (auto* s = parent->Owner()->GetComponent<engine::Sprite>()) under.push_back(s);
            for (int i = 0; i < parent->ChildCount(); ++i) {
                engine::SceneObject* sib = parent->GetChild(i)->Owner();
                // The label's own object is left out, so a sprite there is not taken for a
                // background.
                auto* s = sib == l->Owner() ? nullptr : sib->GetComponent<engine::Sprite>();
                // Strictly lower: a sprite at the label's own depth is not treated as lying under
                // it.
                if (s && s->Depth() < l->Depth()) under.push_back(s);
            }
            for (engine::Sprite* s : under) {
                if (s->GetColor().a < 0.85f) continue;  // a shade: what shows through decides
                ++pairs;
                // Both alphas are ignored here. Mid grey (0.5) on white comes to 1.05 / 0.264,
                // about 3.98, and would fail.
                EXPECT_GE(Contrast(l->GetColor(), s->GetColor()), 4.5)
                    << name << ": \"" << l->Text() << "\" (" << l->Owner()->Name() << ") on " << s->Owner()->Name();
            }
        }
    }
    // Fails if the walk found hardly any pairs, in which case the loop above would have proved
    // little.
    EXPECT_GT(pairs, 20) << "the walk saw the buttons' faces";
}

// The talk line's strip runs along the whole bottom edge, so no strip of
// the scene shows under it, and the line sits inside it: the longest line
// of the story, wrapped, at the large subtitle size too.
TEST_F(Content, TheTalkStripRunsAlongTheBottomEdgeWithTheLineInside) {
    // Without a font the strip's edges are still checked; only the checks on the measured text are
    // left out.
    const bool fonts = engine::TextRaster::Instance().Available();
    UI_Localization::UseLanguage("En");
    const engine::Vector2 sizes[] = {{1280, 720}, {2340, 1080}, {2048, 1536}, {1920, 1200}};
    for (engine::Vector2 size : sizes) {
        for (bool large : {false, true}) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + (large ? " large" : ""));
            engine::Input::SetScreenSize(size);
            // Set before the screen is shown, so the label is laid out at the size under test.
            PlayerSettings::Current().largeSubtitles = large;
            UIBase* ui = Manager()->ShowUI("UI_Talk", std::any(TalkData{"#Story_4_6_b", 5.f}));
            ASSERT_NE(ui, nullptr);
            Frames(2);
            engine::Transform* strip = pellum::common::Helper::FindChildByName(ui->GetTransform(), "Strip");
            engine::Transform* text = pellum::common::Helper::FindChildByName(ui->GetTransform(), "Text");
            // Both objects are looked up by name, so a renamed one stops the test here, before it
            // is dereferenced.
            ASSERT_TRUE(strip && text);
            engine::Vector2 s[4], t[4];
            strip->Owner()->GetComponent<engine::Sprite>()->ScreenCorners(s);
            text->Owner()->GetComponent<engine::Label>()->ScreenCorners(t);
            EXPECT_LE(s[0].y, 0.5f) << "the strip's lower edge";
            // With the check on the right edge below, the strip must span the full width to within
            // half a pixel.
            EXPECT_LE(s[0].x, 0.5f);
            EXPECT_GE(s[2].x, size.x - 0.5f);
            if (fonts) {
                if (large) {
                    // The threshold grows with the screen height: 60 pixels at 720, 90 at 1080 and
                    // 128 at 1536.
                    EXPECT_GT(t[2].y - t[0].y, 60 * (size.y / 720.f)) << "the longest line wraps to two";
                }
                // The text's lower edge may not drop below the strip's, and its upper edge may not
                // rise above it.
                EXPECT_GE(t[0].y, s[0].y);
                EXPECT_LE(t[2].y, s[2].y);
            }
            Manager()->CloseAllUI(true);
            Frames();
        }
    }
    // The settings object is shared beyond this test, so the large size is switched off again for
    // whatever runs next.
    PlayerSettings::Current().largeSubtitles = false;
}

}  // namespace
