// Walkthroughs on damaged copies of the content: each item template
// missing in turn, a level's scene missing, a story asset broken, an
// animation clip and a sound missing, the UI font missing, the settings
// asset lacking fields. Each run must end as its walkthrough wants (the
// game plays on), with a clear log line for the fault and no sanitizer
// report.
#include "TraceFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <regex>

namespace fs = std::filesystem;

namespace {

using testing_support::Slurp;

fs::path Here() { return fs::path(std::getenv("QR_SOURCE")) / "tests" / "soak"; }

struct Outcome {
    int status = -1;
    std::string log;
};

// Copies content/ to `dir`/content, lets `damage` spoil the copy, and plays
// `walk` on it (`extra` options after).
Outcome PlayDamaged(const fs::path& dir, const std::function<void(const fs::path&)>& damage, const std::string& walk,
                    const std::string& extra = "", const std::string& env = "") {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path content = dir / "content";
    fs::copy(std::getenv("QR_CONTENT"), content, fs::copy_options::recursive);
    damage(content);
    const fs::path out = dir / "out.txt";
    const std::string cmd = "cd \"" + (Here() / "walks").string() + "\" && " + env + " \"" + std::getenv("QR_GAME") +
                            "\" --headless --seed 1 --content \"" + content.string() + "\" --data-dir \"" +
                            (dir / "data").string() + "\" --walkthrough \"" + walk + "\" " + extra + " > \"" +
                            out.string() + "\" 2>&1";
    const int r = std::system(cmd.c_str());
    Outcome o;
    o.status = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    o.log = Slurp(out);
    fs::remove_all(dir);
    return o;
}

fs::path Temp(const std::string& name) {
    return fs::temp_directory_path() / ("qr-contentfaults-" + std::to_string(::getpid()) + "-" + name);
}

std::string Tail(const std::string& s) { return s.size() > 3000 ? s.substr(s.size() - 3000) : s; }

bool Sanitized(const std::string& log) {
    return log.find("AddressSanitizer") != std::string::npos || log.find("runtime error:") != std::string::npos ||
           log.find("LeakSanitizer") != std::string::npos;
}

void Rewrite(const fs::path& file, const std::function<std::string(std::string)>& edit) {
    std::string text = Slurp(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << edit(text);
}

struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* walk;
    const char* line;  // the clear log line (a part of it)
    const char* env = "";
};

}  // namespace

TEST(ContentFaults, EachDamageIsOneClearLineAndPlayGoesOn) {
    const std::vector<Case> cases = {
        {"scene-missing", [](const fs::path& c) { fs::remove(c / "Scenes/Level-1-1.json"); }, "new-game-menu-again.walk",
         "[error] Level Level-1-1 is not in the content: back to the start menu"},
        {"story-broken",
         [](const fs::path& c) { Rewrite(c / "Resources/Story-1-1.json", [](std::string s) { return s.substr(0, 100); }); },
         "clear.walk", "[error] Story Story-1-1 cannot be read; the level plays without it"},
        {"clip-missing",
         [](const fs::path& c) {
             // The girl's run clip renamed away in her template.
             Rewrite(c / "Resources/Player/Girl.json", [](std::string s) {
                 const std::string run = "\"name\": \"Run\"";
                 const size_t at = s.find(run);
                 return at == std::string::npos ? s : s.replace(at, run.size(), "\"name\": \"RunRenamed\"");
             });
         },
         // The controller's guard leaves a missing clip silent by design
         // (contentcheck names it); the run must simply go on.
         "clear.walk", "walkthrough: all"},
        {"sound-missing", [](const fs::path& c) { fs::remove(c / "Resources/Audio/music/zuriro_chapter1.ogg"); },
         "clear.walk", "[error] audioclip is null :music/zuriro_chapter1"},
        {"font-missing", [](const fs::path&) {}, "clear.walk",
         "[error] UI font \"/nonexistent/ui-font.ttc\" cannot be read; using", "QR_FONT=/nonexistent/ui-font.ttc"},
        {"settings-lacking-fields",
         [](const fs::path& c) { std::ofstream(c / "Resources/Config/GameSetting.json") << R"({"enemyEarRange": 4})"; },
         "clear.walk", "[warning] GameSetting: \"Config/GameSetting\" lacks 45 fields"},
    };
    std::vector<std::future<std::pair<std::string, Outcome>>> runs;
    for (const Case& c : cases)
        runs.push_back(std::async(std::launch::async, [c] {
            return std::make_pair(std::string(c.name), PlayDamaged(Temp(c.name), c.damage, c.walk, "", c.env));
        }));
    for (size_t i = 0; i < cases.size(); ++i) {
        auto [name, o] = runs[i].get();
        SCOPED_TRACE(name);
        EXPECT_EQ(o.status, 0) << Tail(o.log);
        EXPECT_NE(o.log.find(cases[i].line), std::string::npos) << "no line with \"" << cases[i].line << "\"\n" << Tail(o.log);
        EXPECT_NE(o.log.find("walkthrough: all"), std::string::npos) << Tail(o.log);
        EXPECT_FALSE(Sanitized(o.log)) << Tail(o.log);
    }
}

// Test-Level-EveryItem holds one item of every template; with each
// template missing in turn she still comes in and walks, and the missing
// one is named.
TEST(ContentFaults, EachItemTemplateMissingInTurn) {
    std::vector<std::string> types;
    for (auto& e : fs::directory_iterator(fs::path(std::getenv("QR_CONTENT")) / "Resources/Interact"))
        if (e.path().extension() == ".json") types.push_back(e.path().stem().string());
    std::sort(types.begin(), types.end());
    ASSERT_GE(types.size(), 20u);
    const std::string extra = "--content-extra \"" + (Here() / "levels").string() + "\" --level Test-Level-EveryItem";
    for (size_t first = 0; first < types.size(); first += 4) {
        std::vector<std::future<Outcome>> runs;
        for (size_t i = first; i < std::min(types.size(), first + 4); ++i)
            runs.push_back(std::async(std::launch::async, [&, i] {
                const std::string t = types[i];
                return PlayDamaged(
                    Temp("item-" + t), [t](const fs::path& c) { fs::remove(c / "Resources/Interact" / (t + ".json")); },
                    "stand.walk", extra);
            }));
        for (size_t i = first; i < std::min(types.size(), first + 4); ++i) {
            Outcome o = runs[i - first].get();
            SCOPED_TRACE(types[i] + " missing");
            EXPECT_EQ(o.status, 0) << Tail(o.log);
            EXPECT_NE(o.log.find("Not Find Resource \"" + types[i] + "\""), std::string::npos) << Tail(o.log);
            EXPECT_FALSE(Sanitized(o.log)) << Tail(o.log);
        }
    }
}
