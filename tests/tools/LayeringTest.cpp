// The libraries form one stack (the module lists of the top CMakeLists.txt,
// bottom to top): a library links and includes only libraries below it, so
// the graph has no cycle, and the save and level tools link no device
// library. The stack and the links come from layers.txt, which the configure
// step writes (cmake/QrLayers.cmake); the includes are read from the
// sources. To list what points the wrong way:
//   ctest --test-dir build/asan -R test_layering --output-on-failure
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Module {
    int rank = 0;
    std::string target;
    std::string folder;
};

struct Graph {
    std::vector<Module> modules;                             // bottom to top
    std::map<std::string, std::vector<std::string>> links;  // target -> direct links
    std::vector<std::string> tools;

    const Module* ByTarget(const std::string& t) const {
        for (const Module& m : modules)
            if (m.target == t) return &m;
        return nullptr;
    }
    // The library whose folder holds `path` (a path from the project root);
    // the deepest folder wins ("characters/camera/X.h" is characters_camera's).
    const Module* ByPath(const std::string& path) const {
        const Module* best = nullptr;
        for (const Module& m : modules)
            if (path.rfind(m.folder + "/", 0) == 0 && (!best || m.folder.size() > best->folder.size())) best = &m;
        return best;
    }
};

Graph ReadGraph() {
    Graph g;
    const char* file = std::getenv("QR_LAYERS");
    if (!file) return g;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string kind;
        ls >> kind;
        if (kind == "module") {
            Module m;
            ls >> m.rank >> m.target >> m.folder;
            g.modules.push_back(m);
        } else if (kind == "link") {
            std::string from, to;
            ls >> from >> to;
            g.links[from].push_back(to);
        } else if (kind == "tool") {
            std::string t;
            ls >> t;
            g.tools.push_back(t);
        }
    }
    return g;
}

class LayeringTest : public ::testing::Test {
protected:
    void SetUp() override {
        g = ReadGraph();
        ASSERT_GT(g.modules.size(), 20u) << "layers.txt (QR_LAYERS) is missing or short";
        const char* src = std::getenv("QR_SOURCE");
        ASSERT_NE(src, nullptr);
        root = src;
    }
    Graph g;
    fs::path root;
};

TEST_F(LayeringTest, EveryLibraryLinksOnlyDownwards) {
    std::vector<std::string> wrong;
    for (const Module& m : g.modules)
        for (const std::string& d : g.links[m.target])
            if (const Module* to = g.ByTarget(d); to && to->rank >= m.rank)
                wrong.push_back(m.target + " -> " + d);
    EXPECT_TRUE(wrong.empty()) << "links upwards or sideways:\n  " << [&] {
        std::string s;
        for (const auto& w : wrong) s += w + "\n  ";
        return s;
    }();
}

TEST_F(LayeringTest, EveryIncludeOfALibraryPointsDownwards) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::map<std::string, std::set<std::string>> wrong;  // "from -> to" -> first files
    int files = 0;
    for (const Module& m : g.modules) {
        const fs::path dir = root / m.folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inl")) continue;
            const std::string rel = fs::relative(e.path(), root).generic_string();
            if (g.ByPath(rel) != &m) continue;  // a sub-library's file
            ++files;
            std::ifstream in(e.path());
            std::string line;
            int n = 0;
            while (std::getline(in, line)) {
                ++n;
                std::smatch hit;
                if (!std::regex_search(line, hit, kInclude)) continue;
                const Module* to = g.ByPath(hit[1].str());
                if (!to || to == &m || to->rank < m.rank) continue;
                auto& where = wrong[m.target + " -> " + to->target];
                if (where.size() < 3) where.insert(rel + ":" + std::to_string(n));
            }
        }
    }
    EXPECT_GT(files, 300) << "the sources were not found under " << root;
    std::string report;
    for (const auto& [edge, where] : wrong) {
        report += "\n  " + edge + " (";
        for (const auto& w : where) report += " " + w;
        report += " )";
    }
    EXPECT_TRUE(wrong.empty()) << "includes upwards or sideways:" << report;
}

TEST_F(LayeringTest, TheSaveAndLevelToolsLinkNoDeviceLibrary) {
    // Libraries that open a window, simulate, play or fetch, and the system
    // libraries behind them.
    static const std::regex kDevice(R"(engine_(render|physics|navigation|audio|video|animation|widgets|net|app)|sdl|bullet|openal|curl|epoxy|mpv|recast|detour)",
                                    std::regex::icase);
    ASSERT_FALSE(g.tools.empty());
    for (const std::string& tool : g.tools) {
        std::set<std::string> seen;
        std::vector<std::string> todo{tool};
        while (!todo.empty()) {
            std::string t = todo.back();
            todo.pop_back();
            for (const std::string& d : g.links[t])
                if (seen.insert(d).second) todo.push_back(d);
        }
        EXPECT_TRUE(seen.count("game")) << tool << " reads through the game data library";
        for (const std::string& d : seen) EXPECT_FALSE(std::regex_search(d, kDevice)) << tool << " links " << d;
    }
}

}  // namespace
