// leveltool: level item lists in their JSON text form.
//   leveltool fmt [FILE]     the list in the game writer's canonical form
//   leveltool check FILE...  reports records that the game cannot read
//   leveltool roundtrip [--content DIR] [--write] FILE...
//                            lays each list out as editor items (models from
//                            the content) and writes it back; reports lists
//                            whose second pass differs from the first, and
//                            with --write stores the normalised first pass
// Unreadable records are reported on stderr with their index (from 0),
// and damage read leniently (a byte that is not UTF-8, read as U+FFFD) with
// its byte offset; the exit status is 1 when there was any. fmt and check
// read the records alone (this program links no window, physics, sound or
// network); the round trip needs the whole game's items and runs as
// leveltool-roundtrip, built beside this program, with the same arguments.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <cstdio>
#include <optional>

#include "game/GameInfo.h"
#include "engine/core/Log.h"
#include "game/IDataCell.h"
#include "game/InteractItem.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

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
    for (const auto& r : report.repairs) std::cerr << shown << ": " << r << "\n";
    for (const auto& s : report.skipped) std::cerr << shown << ": record " << s.index << ": " << s.message << "\n";
    if (out) *out = std::move(list);
    return report.Clean();
}

}  // namespace

// Runs leveltool-roundtrip from this program's folder with these arguments;
// returns only when it cannot be started.
int RunRoundTrip(char** argv) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string program = (self.empty() ? std::filesystem::path(argv[0]) : self).parent_path() / "leveltool-roundtrip";
    ::execv(program.c_str(), argv);
    std::cerr << "leveltool: cannot start " << program << "\n";
    return 2;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "roundtrip") return RunRoundTrip(argv);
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
    app.add_subcommand("roundtrip", "Lay each list out as editor items and write it back; report unstable lists "
                                    "(leveltool roundtrip --help)");
    CLI11_PARSE(app, argc, argv);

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
