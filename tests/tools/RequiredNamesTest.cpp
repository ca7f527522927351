// content/required-names.json keeps up with the code: every asset name the
// game's sources ask for in one of the literal forms below is listed there
// (contentcheck then proves the content has it). Names built at run time
// (chapter music, screens picked by chapter, preload lists) are listed by
// hand and are not covered here.
#include "assets/SoundType.h"
#include "engine/codec/Json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using orvane::indiegame::SoundType;

// The folders of the game's own code (not the engine, not the tests).
const char* const kGameFolders[] = {"framework", "game",     "levelmaker", "characters", "storymaker",
                                    "assets",    "ui",       "platform",   "effects",    "controls",   "src"};

// One asset name and the list it belongs to. It stays an aggregate, without constructors, because
// the tests build it from braces such as {"scenes", "Boot"}.
struct Need {
    std::string list;  // key of required-names.json
    std::string name;
    // Orders by list, then by name, as std::set needs; the same name in two lists counts as two
    // needs.
    bool operator<(const Need& o) const { return std::tie(list, name) < std::tie(o.list, o.name); }
    bool operator==(const Need& o) const { return list == o.list && name == o.name; }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Need. A
// failed comparison then shows templates:UI/UI_Lose instead of raw bytes.
void PrintTo(const Need& n, std::ostream* os) { *os << n.list << ":" << n.name; }

// One way of naming an asset in code: the regex finds it, and need turns the captured text into
// the list and the name as the content spells it.
struct Form {
    std::regex re;
    std::function<Need(const std::smatch&)> need;
};

const std::vector<Form>& Forms() {
    // Built once, on the first call, since compiling the regexes again for each source line would
    // be slow. ShowUI("UI_Lose") captures UI_Lose and gives "UI/UI_Lose"; sound names pass through
    // SoundType first, so GetMusic("UI") gives "Audio/music/zuriro_ui". LoadAsset puts its second
    // argument in front of the first, so both must be literals.
    static const std::vector<Form> forms = {
        {std::regex(R"x((?:ShowUI|CloseUI|IsShowing|GetUI)\("([^"]+)")x"),
         [](const std::smatch& m) { return Need{"templates", "UI/" + m[1].str()}; }},
        {std::regex(R"x((?:ShowUI|CloseUI|IsShowing|GetUI)<(\w+)>)x"),
         [](const std::smatch& m) { return Need{"templates", "UI/" + m[1].str()}; }},
        {std::regex(R"x(GetMusic\("([^"]+)")x"),
         [](const std::smatch& m) { return Need{"sounds", "Audio/" + SoundType::GetMusic(m[1].str())}; }},
        {std::regex(R"x(GetEffect\("([^"]+)")x"),
         [](const std::smatch& m) { return Need{"sounds", "Audio/" + SoundType::GetEffect(m[1].str())}; }},
        // The puzzle items' one-shot and looping effects (controls/puzzles/PuzzleSteps.h).
        {std::regex(R"x(PlayEffect(?:Loop)?\("([^"]+)")x"),
         [](const std::smatch& m) { return Need{"sounds", "Audio/" + SoundType::GetEffect(m[1].str())}; }},
        {std::regex(R"x(LoadScene\("([^"]+)")x"), [](const std::smatch& m) { return Need{"scenes", m[1].str()}; }},
        {std::regex(R"x(LoadAsset<[\w:]+>\("([^"]+)",\s*"([^"]*)"\))x"),
         [](const std::smatch& m) { return Need{"templates", m[2].str() + m[1].str()}; }},
        // Localisation keys are the only literals that start with "#".
        {std::regex(R"x("(#[A-Za-z]\w*)")x"),
         [](const std::smatch& m) { return Need{"localisationKeys", m[1].str()}; }},
    };
    return forms;
}

// The line without its comment: whole comment lines and " //" tails go.
std::string CodeOf(const std::string& line) {
    size_t first = line.find_first_not_of(" \t");
    // A blank line gives npos; testing for it first matters because compare throws when its
    // position lies past the end.
    if (first == std::string::npos || line.compare(first, 2, "//") == 0) return {};
    return line.substr(0, line.find(" //"));
}

std::vector<Need> NeedsOfLine(const std::string& line) {
    std::vector<Need> out;
    // The regex iterators and their matches point into this string, so it must be a named local
    // that outlives the loops.
    const std::string code = CodeOf(line);
    // Goes form by form and, within a form, from left to right, which fixes the order the test of
    // the forms compares. The iterator carries on after each match, so CloseUI("UI_Main") and
    // IsShowing("UI_Update_Weak") on one line give two needs.
    for (const Form& f : Forms())
        for (std::sregex_iterator it(code.begin(), code.end(), f.re), end; it != end; ++it) out.push_back(f.need(*it));
    return out;
}

// Binary mode keeps the bytes as stored; a file that cannot be opened gives an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// getenv gives null for an unset variable, and a std::string must not be built from null, so unset
// and empty both come out as empty.
std::string EnvPath(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

TEST(RequiredNamesTest, LiteralFormsNameTheirAssets) {
    struct Case {
        const char* line;
        std::vector<Need> needs;
    };
    // Entries without needs pin the limits of the forms: a constant or a call in place of the
    // literal, a lone "#" with no letter after it, and names that stand in comments.
    const Case cases[] = {
        {R"x(    if (ui) ui->ShowUI("UI_Lose");)x", {{"templates", "UI/UI_Lose"}}},
        {R"x(ui->CloseUI("UI_Main", false); ui->IsShowing("UI_Update_Weak"))x",
         {{"templates", "UI/UI_Main"}, {"templates", "UI/UI_Update_Weak"}}},
        {R"x(ui->ShowUI<UI_MessageBox>(std::any(box));)x", {{"templates", "UI/UI_MessageBox"}}},
        {R"x(ui->ShowUI(CardFor(c), std::any(c));)x", {}},
        {R"x(audio->Play(SoundType::GetMusic("UI"), true, 0);)x", {{"sounds", "Audio/music/zuriro_ui"}}},
        {R"x(audio->Play(SoundType::GetMusic("zuriro_ui"), true, 0);)x", {{"sounds", "Audio/music/zuriro_ui"}}},
        {R"x(audio->Play(SoundType::GetEffect("Lose"), false, 0);)x", {{"sounds", "Audio/effect/troll_hitwall2_v2"}}},
        {R"x(audio->Play(SoundType::GetEffect(kSplashSound), false, 0);)x", {}},
        {R"x(    puzzles::PlayEffect("lagan");)x", {{"sounds", "Audio/effect/lagan"}}},
        {R"x(            puzzles::PlayEffectLoop(kPushSound);)x", {}},
        {R"x(if (!engine::SceneManager::LoadScene("Boot")) return false;)x", {{"scenes", "Boot"}}},
        {R"x(loader->LoadAsset<engine::SceneObject>("BaseNode", "") : nullptr;)x", {{"templates", "BaseNode"}}},
        {R"x(loader->LoadAsset<engine::SceneObject>("UI_BlackBottom", UIManager::kFolder);)x", {}},
        {R"x(title->SetText(UI_Localization::GetLocalText("#Chapter") + " " + n);)x",
         {{"localisationKeys", "#Chapter"}}},
        {R"x(        {"IKnow", B::IKnow, "#Iknow"},)x", {{"localisationKeys", "#Iknow"}}},
        {R"x(    if (!StartsWith(candidate, "#")) continue;)x", {}},
        {R"x(    // ui->ShowUI("UI_Commented") and "#Commented")x", {}},
        {R"x(    std::string text;  // a localisation key ("#Talk_1_1_a"))x", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(NeedsOfLine(c.line), c.needs) << c.line;
}

TEST(RequiredNamesTest, EveryLiteralNameInTheCodeIsListed) {
    const fs::path source = EnvPath("QR_SOURCE");
    const fs::path content = EnvPath("QR_CONTENT");
    ASSERT_FALSE(source.empty()) << "QR_SOURCE is not set";
    auto parsed = engine::ParseJson(Slurp(content / "required-names.json"));
    ASSERT_TRUE(parsed) << parsed.error;
    std::set<Need> listed;
    // Flattens the object of lists into pairs: {"scenes":["Boot"]} becomes the single entry
    // scenes, Boot.
    for (auto& [key, names] : parsed.value->AsObject())
        for (const engine::JsonValue& n : names.AsArray()) listed.insert({key, n.AsString()});

    std::set<Need> found;
    int files = 0;
    // Holds whole messages with file and line, so a name missing in two places is reported twice,
    // and the report is sorted whatever order the folders are walked in.
    std::set<std::string> missing;
    for (const char* folder : kGameFolders) {
        // With an error code, a folder that cannot be opened gives an empty walk instead of an
        // exception; the file count after the loop catches a wrong root.
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(source / folder, ec)) {
            const fs::path& p = e.path();
            if (p.extension() != ".cpp" && p.extension() != ".h") continue;
            ++files;
            std::istringstream in(Slurp(p));
            int lineNo = 0;
            // The forms are matched within one line at a time, which gives the report its line
            // number.
            for (std::string line; std::getline(in, line);) {
                ++lineNo;
                for (const Need& n : NeedsOfLine(line)) {
                    found.insert(n);
                    if (!listed.count(n))
                        missing.insert(n.list + " \"" + n.name + "\" (" + fs::relative(p, source).generic_string() +
                                       ":" + std::to_string(lineNo) + ")");
                }
            }
        }
    }
    // A wrong source root or forms that no longer match would pass silently.
    EXPECT_GT(files, 50);
    // Counts different names, not uses: ten calls that show UI_Main add one.
    EXPECT_GT(found.size(), 20u);
    // Adds one failure for each entry instead of stopping at the first, so a single run lists them
    // all.
    for (const std::string& m : missing) ADD_FAILURE() << "not in required-names.json: " << m;
}

// Every interact item type is pooled at boot from its template "Interact/<type>".
TEST(RequiredNamesTest, EveryInteractItemTypeHasItsTemplateListed) {
    const fs::path source = EnvPath("QR_SOURCE");
    const fs::path content = EnvPath("QR_CONTENT");
    auto parsed = engine::ParseJson(Slurp(content / "required-names.json"));
    ASSERT_TRUE(parsed) << parsed.error;
    std::set<std::string> templates;
    for (const engine::JsonValue& n : (*parsed.value)["templates"].AsArray()) templates.insert(n.AsString());

    // The header is searched as text. The matches point into this string, so it must stay alive
    // through the loop.
    const std::string header = Slurp(source / "game" / "InteractItemType.h");
    // Fits one table entry: {"Wall", E::Wall} captures Wall, and "Interact/Wall" must then be
    // listed. The whole header is searched at once, so the white space between the two parts may
    // include a line break.
    const std::regex member(R"x(\{"(\w+)",\s*E::\w+\})x");
    int types = 0;
    for (std::sregex_iterator it(header.begin(), header.end(), member), end; it != end; ++it) {
        ++types;
        EXPECT_TRUE(templates.count("Interact/" + (*it)[1].str())) << "Interact/" << (*it)[1].str();
    }
    // A pattern that no longer fits the header would find no types and so check nothing; the count
    // turns that into a failure.
    EXPECT_GT(types, 10);
}

}  // namespace
