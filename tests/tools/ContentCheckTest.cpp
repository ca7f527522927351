// contentcheck against a small content folder: one clean, then one fault
// of each kind it must name.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// A content folder of its own that passes the check until spoilt.
struct SmallContent {
    // Lays down a small set of files the tool accepts: one scene, one template, two languages and
    // the list of required names. The files refer to one another, so an edit to one of them here
    // can open a gap in the clean folder.
    SmallContent() {
        static int counter = 0;
        // The process id keeps test runs side by side apart and the counter keeps the objects of
        // one process apart: the first two in process 4711 end in _4711_1 and _4711_2.
        root = fs::temp_directory_path() /
               ("qr_contentcheck_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        // A process that died before its destructor ran may have left a folder under a process id
        // now in use again; its files would mix with the new ones.
        fs::remove_all(root);
        Write("Scenes/Boot.json", R"({"roots":[{"name":"Root","components":[{"type":"engine.Label","text":"#Hello"}]}]})");
        // The label Plain has a text without a leading "#". The clean run must report nothing, so
        // this also pins that plain text is not taken for a missing key.
        Write("Resources/UI/UI_Card.json",
              R"({"name":"UI_Card","components":[{"type":"engine.Panel"}],
                  "children":[{"name":"Title","components":[{"type":"engine.Label","text":"#Title"}]},
                              {"name":"Plain","components":[{"type":"engine.Label","text":"no key"}]}]})");
        // Both languages get the same three keys, so a case can drop a key from one and leave the
        // other whole.
        for (const char* lang : {"En", "Jp"})
            Write(std::string("Package/Localization/") + lang + "/UI.xml",
                  R"(<?xml version="1.0" encoding="utf-8"?><texts><text id="#Hello">Hi</text><text id="#Title">T</text><text id="#OK">OK</text></texts>)");
        Write("required-names.json",
              R"({"scenes":["Boot"],"templates":["UI/UI_Card"],"localisationKeys":["#OK"],"languages":["En","Jp"]})");
    }
    ~SmallContent() { fs::remove_all(root); }

    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        // Replaces the whole file, so a case that rewrites UI.xml with two texts drops the third.
        // The temporary stream closes at the end of the statement, before Run can start the tool.
        std::ofstream(root / rel, std::ios::binary) << text;
    }

    // Runs the tool; returns its exit status and fills `out`.
    int Run() {
        out.clear();
        // Standard error joins the pipe so that a message is found whichever stream it goes to.
        // The quotes keep a path with spaces one argument.
        FILE* p = ::popen((std::string("'") + QR_CONTENTCHECK + "' --content '" + root.string() + "' 2>&1").c_str(), "r");
        if (!p) return -1;
        char buf[4096];
        // Reads to the end of the output before pclose; a tool still writing to a closed pipe
        // could be ended by a signal and its exit status lost.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        int st = ::pclose(p);
        // A tool ended by a signal gives -1, as a failed popen does, so a crash matches neither
        // the 0 nor the 1 the tests expect.
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

    fs::path root;
    std::string out;
};

// Wraps the JSON text of one action in a story, which is why the expected messages speak of action
// 0.
std::string Story(const std::string& action) { return R"({"triggerType":0,"actionList":[)" + action + "]}"; }

TEST(ContentCheck, CleanContentPasses) {
    SmallContent c;
    EXPECT_EQ(c.Run(), 0) << c.out;
    EXPECT_NE(c.out.find("nothing missing"), std::string::npos);
}

TEST(ContentCheck, EachKindOfGapIsNamed) {
    struct Case {
        const char* what;
        std::function<void(SmallContent&)> spoil;
        const char* reported;
    };
    // Each change opens the gap that its message names. The item type case adds only Water and
    // expects a complaint about another type, while the clean folder, which has no Interact
    // templates, passes.
    const Case cases[] = {
        {"a required scene", [](auto& t) { fs::remove(t.root / "Scenes/Boot.json"); }, "scene \"Boot\" is missing"},
        {"a required template", [](auto& t) { fs::remove(t.root / "Resources/UI/UI_Card.json"); },
         "template \"UI/UI_Card\" is missing"},
        {"a key the code asks for",
         [](auto& t) {
             // Jp loses only #OK, which no label shows, so the report has to come from
             // required-names.json.
             t.Write("Package/Localization/Jp/UI.xml",
                     R"(<texts><text id="#Hello">a</text><text id="#Title">b</text></texts>)");
         },
         "localisation key \"#OK\" is missing"},
        {"a key a template's label shows",
         [](auto& t) {
             // #Title is not in required-names.json; only the label in UI_Card leads to it.
             t.Write("Package/Localization/En/UI.xml", R"(<texts><text id="#Hello">a</text><text id="#OK">b</text></texts>)");
         },
         "localisation key \"#Title\" (a label of Resources/UI/UI_Card.json) is missing"},
        {"a key a scene's label shows",
         [](auto& t) {
             t.Write("Package/Localization/Jp/UI.xml", R"(<texts><text id="#Title">a</text><text id="#OK">b</text></texts>)");
         },
         "localisation key \"#Hello\" (a label of Scenes/Boot.json) is missing"},
        {"a whole language", [](auto& t) { fs::remove_all(t.root / "Package/Localization/Jp"); },
         "localisation file Jp is missing"},
        {"an unknown component type",
         [](auto& t) { t.Write("Resources/UI/UI_Other.json", R"({"name":"X","components":[{"type":"engine.Nope"}]})"); },
         "unknown component type \"engine.Nope\""},
        {"a story's model", [](auto& t) { t.Write("Resources/Story-1-1.json", Story(R"({"type":"SABorn","obj":"Story/Nobody"})")); },
         "Resources/Story-1-1.json: action 0: model \"Story/Nobody\" is missing"},
        {"a story's clip",
         [](auto& t) { t.Write("Resources/Story-1-1.json", Story(R"({"type":"SAAnimation","obj":"UI/UI_Card","anim":"Wave"})")); },
         "action 0: model \"UI/UI_Card\" has no clip \"Wave\""},
        {"a story's sound",
         [](auto& t) { t.Write("Resources/Story-1-1.json", Story(R"({"type":"SAAudio","clip":"Audio/story/none"})")); },
         "action 0: sound \"Audio/story/none\" is missing"},
        {"a story's talk key",
         [](auto& t) { t.Write("Resources/Story-1-1.json", Story(R"({"type":"SATalk","text":"#Story_Nowhere"})")); },
         "localisation key \"#Story_Nowhere\" (a line of Resources/Story-1-1.json) is missing"},
        {"an item type's template, once the content has item templates",
         [](auto& t) { t.Write("Resources/Interact/Water.json", R"({"name":"Water","children":[]})"); },
         "item type MusicBody_Gu has no template"},
        {"a story action of no class",
         [](auto& t) { t.Write("Resources/NoStory-1-1.json", Story(R"({"type":"SAFly"})")); },
         "Story NoStory-1-1: action 0 has an unknown class \"SAFly\"; skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the damage of one out of the next.
        SmallContent fresh;
        c.spoil(fresh);
        EXPECT_EQ(fresh.Run(), 1) << fresh.out;
        EXPECT_NE(fresh.out.find(c.reported), std::string::npos) << fresh.out;
    }
}

}  // namespace
