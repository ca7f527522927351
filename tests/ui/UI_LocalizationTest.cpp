/*
 * Tests the text table: reading a language's UI.xml, coping with missing or damaged files,
 * translating labels, building chapter titles and choosing the language. The fixture writes small
 * files into a content folder of its own and points AppPaths at it. Table and current language are
 * static in UI_Localization, so the order of calls within a test matters: Load is the start-up
 * step, ReLoad and SetCurrentLanguage switch afterwards and also update the labels that already
 * exist.
 */
#include "UiTestKit.h"

#include "framework/MessageType.h"

#include "engine/resources/AppPaths.h"
#include "engine/widgets/Label.h"

#include <cstdlib>
#include <fstream>

using namespace orvane::indiegame;

namespace {

// Localisation files in a package of their own.
class Localization : public ui_test::UiTest {
protected:
    // Runs after the base fixture has set up dataDir. There is no file for Cht, which the reload
    // test relies on as its missing language.
    Localization() {
        content = dataDir / "content";
        std::filesystem::create_directories(content / "Package");
        engine::AppPaths::Configure(content.string(), dataDir.string());
        Write("Chs", R"(<?xml version="1.0" encoding="utf-8"?>
<texts>
  <text id="#Chapter">第</text>
  <text id="#Start">开始</text>
</texts>)");
        Write("En", R"(<texts><text id="#Chapter">Chapter</text><text id="#Start">Start</text></texts>)");
        Write("Jp", R"(<texts><text id="#Chapter">第</text><text id="#Start">はじめる</text></texts>)");
    }
    ~Localization() override {
        const char* env = std::getenv("QR_CONTENT");
        // AppPaths is global, so the usual content path is put back for the tests that follow. The
        // variable may be unset, in which case getenv returns null and an empty string is passed
        // instead.
        engine::AppPaths::Configure(env ? env : "");
    }
    void Write(const std::string& code, const std::string& xml) {
        std::filesystem::create_directories(content / "Package/Localization" / code);
        // Opening the stream truncates an older file, so a test can replace a language. The
        // temporary stream closes at the end of the statement, which puts the text on disk before
        // the next load.
        std::ofstream(content / "Package/Localization" / code / "UI.xml") << xml;
    }
    void Remove(const std::string& code) { std::filesystem::remove_all(content / "Package/Localization" / code); }

    // A screen-like object with a key label and a plain label, localised.
    UI_Localization* LocalisedLabels(engine::Label*& keyed, engine::Label*& plain) {
        engine::SceneObject* screen = engine::SceneObject::Create("Screen");
        auto make = [&](const std::string& name, const std::string& text) {
            engine::SceneObject* o = engine::SceneObject::Create(name);
            o->GetTransform()->SetParent(screen->GetTransform(), false);
            auto* l = o->AddComponent<engine::Label>();
            l->SetText(text);
            return l;
        };
        keyed = make("Title", "#Chapter");
        plain = make("Version", "v1.0");
        plain->Owner()->SetActive(false);  // inactive labels count too
        // Added last, since the labels must already hang under the screen with their keys set when
        // the component looks for them.
        return screen->AddComponent<UI_Localization>();
    }
    std::filesystem::path content;
};

TEST_F(Localization, StartUpLoadsChineseWhateverTheSystemLanguage) {
    ::setenv("LC_ALL", "en_GB.UTF-8", 1);
    UI_Localization::Load();
    ::unsetenv("LC_ALL");
    // The system language is detected and logged, but it does not decide which file is read.
    EXPECT_TRUE(h.log.Contains("info: SystemLanguage:English"));
    EXPECT_EQ(UI_Localization::GetLocalText("#Start"), "开始");
    EXPECT_EQ(UI_Localization::GetLocalText("#Nowhere"), "#Nowhere") << "a missing key shows itself";
    EXPECT_EQ(UI_Localization::CurrentLanguage(), "简体中文");
    EXPECT_EQ(pellum::common::MessageType("#Start", nullptr).Text, "开始") << "message texts use the table";
}

TEST_F(Localization, LoadFailuresAreLoggedAndKeepWhatWasRead) {
    struct Case {
        const char* what;
        const char* xml;  // nullptr: no file at all
        std::vector<std::pair<std::string, std::string>> expect;  // key -> text after the load
        const char* log;
    };
    // Reading stops at the first fault and keeps the entries before it. With the duplicate key, #A
    // stays "1" and #B, which comes after the fault, is never read and shows its own key. In the
    // damaged file the cut falls inside the first entry, so not even that one is kept.
    const Case cases[] = {
        {"missing file", nullptr, {{"#Chapter", "#Chapter"}},
         "warning: Localization file load failed:,Path:/Localization/Chs/UI.xml"},
        {"damaged file", "<texts><text id=\"#Chapter\">第</tex", {{"#Chapter", "#Chapter"}},
         "error: Localization file error:"},
        {"duplicate key", "<t><text id=\"#A\">1</text><text id=\"#A\">2</text><text id=\"#B\">3</text></t>",
         {{"#A", "1"}, {"#B", "#B"}}, "error: Localization file error:"},
        {"entry without id", "<t><text id=\"#A\">1</text><text>2</text><text id=\"#B\">3</text></t>",
         {{"#A", "1"}, {"#B", "#B"}}, "error: Localization file error:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the static table, or entries of the previous case would answer the lookups of
        // this one.
        UI_Localization::ResetForTests();
        // Three cases expect the same error text, so a line left from an earlier one would hide a
        // missing message.
        h.log.Clear();
        if (c.xml) Write("Chs", c.xml);
        else Remove("Chs");
        UI_Localization::Load();
        for (const auto& [key, text] : c.expect) EXPECT_EQ(UI_Localization::GetLocalText(key), text);
        EXPECT_TRUE(h.log.Contains(c.log));
        EXPECT_TRUE(h.log.Contains("info: SystemLanguage:")) << "the load went on to the end";
    }
}

TEST_F(Localization, LabelsKeepTheirKeySoALanguageSwitchTranslatesThemAgain) {
    UI_Localization::Load();
    engine::Label* keyed;
    engine::Label* plain;
    LocalisedLabels(keyed, plain);
    EXPECT_EQ(keyed->Text(), "第");
    EXPECT_EQ(plain->Text(), "v1.0");

    UI_Localization::ReLoad("En");
    EXPECT_EQ(keyed->Text(), "Chapter") << "looked up by its key, not by the old translation";
    // Takes the display name, whereas ReLoad takes the language code.
    UI_Localization::SetCurrentLanguage("日本語");
    EXPECT_EQ(keyed->Text(), "第");
    // The Japanese and Chinese files have the same text for #Chapter, so this second key is what
    // proves that the Japanese table was loaded.
    EXPECT_EQ(UI_Localization::GetLocalText("#Start"), "はじめる");
    UI_Localization::SetCurrentLanguage("Deutsch");
    EXPECT_EQ(UI_Localization::CurrentLanguageCode(), "En") << "an unknown display name loads English";
    EXPECT_EQ(UI_Localization::CurrentLanguage(), "English");
    EXPECT_EQ(plain->Text(), "v1.0") << "plain texts are never touched";
}

// A language whose file is missing, or holds no entry, must not leave the
// game showing raw keys: the loaded texts stay, later screens use them.
TEST_F(Localization, AReloadOfAMissingLanguageKeepsTheLoadedTexts) {
    // Replaces the valid Japanese file from the fixture.
    Write("Jp", "<texts><broken");
    const char* cases[] = {"Cht", "Jp"};  // no file; a file without entries
    UI_Localization::Load();
    // English differs from the Chinese start-up table, so finding "Start" later shows that the
    // last loaded texts were kept, not the first.
    UI_Localization::ReLoad("En");
    for (const char* code : cases) {
        SCOPED_TRACE(code);
        UI_Localization::ReLoad(code);
        // The language code is part of the message, so the two cases cannot be confused even
        // though the log is not cleared in between.
        EXPECT_TRUE(h.log.Contains(std::string("error: Localization file load failed:,Path:/Localization/") + code +
                                   "/UI.xml; the loaded texts are kept"));
        EXPECT_EQ(UI_Localization::GetLocalText("#Start"), "Start");
        // The code must go on naming the language of the texts in use, not the one that failed to
        // load.
        EXPECT_EQ(UI_Localization::CurrentLanguageCode(), "En");
        engine::Label* keyed;
        engine::Label* plain;
        LocalisedLabels(keyed, plain);  // a screen shown after the failed reload
        EXPECT_EQ(keyed->Text(), "Chapter");
    }
}

TEST_F(Localization, AChapterTitleFillsItsLanguagesPattern) {
    UI_Localization::Load();
    EXPECT_EQ(UI_Localization::ChapterTitle(2), "第 2") << "no pattern: the key's text and the number";
    Write("Jp", R"(<texts><text id="#Chapter">章</text><text id="#Chapter_Title">第{0}章</text></texts>)");
    UI_Localization::ReLoad("Jp");
    EXPECT_EQ(UI_Localization::ChapterTitle(2), "第2章");
    // Two digits show that the whole number goes into the {0} place.
    EXPECT_EQ(UI_Localization::ChapterTitle(12), "第12章");
}

// The shipped files read naturally in each language, on the card and the map.
TEST_F(Localization, ShippedChapterTitlesReadNaturally) {
    const char* env = std::getenv("QR_CONTENT");
    ASSERT_TRUE(env) << "ctest sets QR_CONTENT";
    // Leaves the fixture's folder and reads the real content instead.
    engine::AppPaths::Configure(env);
    const struct {
        const char* code;
        const char* title;
    } cases[] = {{"Chs", "第2章"}, {"Cht", "第2章"}, {"En", "Chapter 2"}, {"Jp", "第2章"}};
    for (const auto& c : cases) {
        UI_Localization::ReLoad(c.code);
        // A failed reload keeps the earlier texts, and three of the four titles are identical, so
        // without this check a missing file could pass unnoticed.
        ASSERT_EQ(UI_Localization::CurrentLanguageCode(), c.code);
        EXPECT_EQ(UI_Localization::ChapterTitle(2), c.title) << c.code;
        EXPECT_NE(UI_Localization::GetLocalText("#Chapter"), "#Chapter") << c.code << ": the key stays for its label";
    }
}

TEST_F(Localization, TheLanguageFlagWorksBeforeAndAfterStartUp) {
    EXPECT_FALSE(UI_Localization::UseLanguage("Fr"));
    EXPECT_TRUE(h.log.Contains("warning: Unknown language \"Fr\""));

    // Nothing is loaded yet, so the choice has to be remembered until Load, which then reads
    // Japanese in place of the Chinese default.
    EXPECT_TRUE(UI_Localization::UseLanguage("Jp"));  // before the manager loads the start-up table
    UI_Localization::Load();
    EXPECT_EQ(UI_Localization::GetLocalText("#Start"), "はじめる");
    // Once the table is loaded the switch takes effect at once, without another Load.
    EXPECT_TRUE(UI_Localization::UseLanguage("En"));
    EXPECT_EQ(UI_Localization::GetLocalText("#Start"), "Start");
}

TEST(LocalizationNames, SystemLanguageFromTheLocale) {
    // For Chinese the territory decides between the two scripts. The "C" locale names no language
    // and so gives "Unknown".
    const std::pair<const char*, const char*> cases[] = {
        {"zh_CN.UTF-8", "ChineseSimplified"}, {"zh_TW.UTF-8", "ChineseTraditional"}, {"ja_JP.UTF-8", "Japanese"},
        {"en_US.UTF-8", "English"},           {"C", "Unknown"},
    };
    // LC_ALL overrides the other locale variables, so setting it alone makes the result
    // independent of the machine.
    for (auto [locale, name] : cases) {
        ::setenv("LC_ALL", locale, 1);
        EXPECT_EQ(UI_Localization::SystemLanguageName(), name) << locale;
    }
    ::unsetenv("LC_ALL");
}

}  // namespace
