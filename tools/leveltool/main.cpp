// leveltool: level item lists in their JSON text form.
//   leveltool fmt [FILE]     the list in the game writer's canonical form
//   leveltool check FILE...  reports records that the game cannot read
//   leveltool roundtrip [--content DIR] [--write] FILE...
//                            lays each list out as editor items (models from
//                            the content) and writes it back; reports lists
//                            whose second pass differs from the first, and
//                            with --write stores the normalised first pass
// Unreadable records are reported on stderr with their index (from 0);
// the exit status is 1 when there was any.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <cstdio>
#include <optional>

#include "game/GameInfo.h"
#include "GameTypes.h"
#include "editor/LevelRoundTrip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"
#include "game/IDataCell.h"
#include "game/InteractItem.h"

using pellum::levelmaker::IDataCell;
using pellum::levelmaker::InteractItem;
using pellum::levelmaker::ListReadReport;

namespace {

std::optional<std::string> ReadInput(const std::string& file) {
    if (file.empty() || file == "-")
        return std::string((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::ifstream f(file, std::ios::binary);
    if (!f) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Reads one list; prints its problems; true when it was clean.
bool ReadList(const std::string& file, std::vector<std::shared_ptr<InteractItem>>* out) {
    const std::string shown = file.empty() ? "<stdin>" : file;
    std::optional<std::string> text = ReadInput(file);
    if (!text) {
        std::cerr << shown << ": cannot open\n";
        return false;
    }
    ListReadReport report;
    auto list = IDataCell::DeserializeList<InteractItem>(*text, &report);
    if (!report.error.empty()) std::cerr << shown << ": " << report.error << "\n";
    for (const auto& s : report.skipped) std::cerr << shown << ": record " << s.index << ": " << s.message << "\n";
    if (out) *out = std::move(list);
    return report.Clean();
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
    CLI::App app{"Format and check Quiet Rooms level item lists (JSON text form)."};
    app.require_subcommand(1);
    std::string fmtFile;
    std::vector<std::string> checkFiles;
    auto* fmt = app.add_subcommand("fmt", "Write the list in canonical form to stdout (unreadable records left out)");
    fmt->add_option("FILE", fmtFile, "list file; stdin when absent or \"-\"");
    auto* check = app.add_subcommand("check", "Report unknown types, unknown paramTypes and malformed values");
    check->add_option("FILE", checkFiles, "list files")->required();
    std::vector<std::string> tripFiles;
    std::string content;
    bool write = false;
    auto* trip = app.add_subcommand("roundtrip", "Lay each list out as editor items and write it back; report unstable lists");
    trip->add_option("FILE", tripFiles, "list files")->required();
    trip->add_option("--content", content, "content root (default: the source tree's content/)");
    trip->add_flag("--write", write, "store the normalised list in place (atomically)");
    CLI11_PARSE(app, argc, argv);

    if (trip->parsed()) return RoundTrip(content, tripFiles, write);

    if (fmt->parsed()) {
        std::vector<std::shared_ptr<InteractItem>> list;
        bool clean = ReadList(fmtFile, &list);
        std::cout << IDataCell::SerializeList(list) << "\n";
        return clean ? 0 : 1;
    }
    bool clean = true;
    for (const auto& f : checkFiles) clean = ReadList(f, nullptr) && clean;
    return clean ? 0 : 1;
}
