// leveltool-roundtrip: the round trip of leveltool (leveltool roundtrip
// runs this program with its arguments).
//   leveltool roundtrip [--content DIR] [--write] FILE...
// lays each list out as editor items (models from the content) and writes
// it back; reports lists whose second pass differs from the first, and with
// --write stores the normalised first pass. It links the whole game: the
// items' templates carry components of every module.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "editor/LevelRoundTrip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"
#include "game/GameInfo.h"
#include "game/IDataCell.h"
#include "game/InteractItem.h"

namespace {

std::optional<std::string> ReadInput(const std::string& file) {
    if (file.empty() || file == "-")
        return std::string((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::ifstream f(file, std::ios::binary);
    if (!f) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Two passes of every file through the editor's items; 0 when all are stable.
int RoundTrip(const std::string& content, const std::vector<std::string>& files, bool write) {
    engine::AppPaths::Configure(content.empty() ? engine::AppPaths::FindDefaultContentRoot() : content);
    game_main::RegisterAllTypes();
    engine::Engine eng;
    engine::Resources resources;
    eng.SetContentSource(&resources);
    bool clean = true;
    for (const auto& f : files) {
        std::optional<std::string> text = ReadInput(f);
        if (!text) {
            std::cerr << f << ": cannot open\n";
            clean = false;
            continue;
        }
        auto r = pellum::levelmaker::RoundTripText(*text);
        for (const auto& p : r.problems) std::cerr << f << ": " << p << "\n";
        if (!r.readable) {
            clean = false;
            continue;
        }
        if (!r.Stable()) {
            std::cerr << f << ": a second pass changes the list\n  first:  " << r.firstPass << "\n  second: "
                      << r.secondPass << "\n";
            clean = false;
            continue;
        }
        if (write) {
            std::ofstream out(f + ".tmp", std::ios::binary | std::ios::trunc);
            out << r.firstPass << "\n";
            out.close();
            if (!out || std::rename((f + ".tmp").c_str(), f.c_str()) != 0) {
                std::cerr << f << ": cannot write\n";
                clean = false;
                continue;
            }
        }
        std::cout << f << ": stable" << (write ? " (written)" : "") << "\n";
    }
    return clean ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    engine::AppInfo::Set(orvane::indiegame::GameAppInfo());
    engine::Log::SetConsoleEnabled(false);
    CLI::App app{"Round trip of Quiet Rooms level item lists through the editor's items."};
    app.require_subcommand(1);
    std::vector<std::string> tripFiles;
    std::string content;
    bool write = false;
    auto* trip = app.add_subcommand("roundtrip", "Lay each list out as editor items and write it back; report unstable lists");
    trip->add_option("FILE", tripFiles, "list files")->required();
    trip->add_option("--content", content, "content root (default: the source tree's content/)");
    trip->add_flag("--write", write, "store the normalised list in place (atomically)");
    CLI11_PARSE(app, argc, argv);
    return RoundTrip(content, tripFiles, write);
}
