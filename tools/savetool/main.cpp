// savetool: look into and write save files.
//   savetool decode FILE   prints the save's JSON
//   savetool encode FILE   reads JSON on stdin and writes it as a save file
// Uses the cipher settings this build was made with.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "engine/codec/GameJsonWriter.h"
#include "engine/core/Log.h"
#include "game/SaveDataHelper.h"

using orvane::indiegame::SaveDataHelper;
using orvane::indiegame::SaveTable;

namespace {

// Reads the whole file into memory, hands it to DecodeSaveText and prints the result. The return
// value becomes the exit code: 1 when the file cannot be opened, read or decoded, otherwise 0.
// Only the JSON goes to stdout; errors and the plain-JSON note go to stderr, so the output can be
// redirected as it is.
int Decode(const std::string& file, bool pretty) {
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        std::cerr << "savetool: cannot open " << file << "\n";
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad()) {
        std::cerr << "savetool: cannot read " << file << "\n";
        return 1;
    }
    std::string why;
    bool encrypted = false;
    std::optional<SaveTable> table = SaveDataHelper::DecodeSaveText(text, &why, &encrypted);
    if (!table) {
        std::cerr << "savetool: " << file << " is damaged or was written with other cipher settings: " << why << "\n";
        return 1;
    }
    if (!encrypted) std::cerr << "savetool: note: " << file << " holds plain JSON (not encrypted)\n";
    // Moves the table out of the optional, so `table` must not be read after this.
    engine::JsonValue v(std::move(*table));
    std::cout << (pretty ? engine::WriteJson(v, 2) : engine::WriteGameJson(v)) << "\n";
    return 0;
}

int Encode(const std::string& file) {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    engine::JsonParseResult parsed = engine::ParseJson(text, {.numbersAsFloat = true});
    if (!parsed) {
        std::cerr << "savetool: stdin is not JSON: " << parsed.error << "\n";
        return 1;
    }
    // An array, string or number is valid JSON too and gets past the parser, so this check has to
    // come before AsObject().
    if (!parsed.value->IsObject()) {
        std::cerr << "savetool: stdin must hold one JSON object (the save keys)\n";
        return 1;
    }
    std::string why;
    // The target is touched only here, after parsing and the object check, so bad input leaves an
    // existing save as it was.
    if (!SaveDataHelper::WriteFileAtomically(file, SaveDataHelper::EncodeSaveText(parsed.value->AsObject()), &why)) {
        std::cerr << "savetool: " << why << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    CLI::App app{"Decode and encode Quiet Rooms save files (system.config)."};
    app.require_subcommand(1);
    // Both subcommands store their FILE here. That works because require_subcommand(1) lets
    // exactly one of them through, which is also why main can go on to Encode without asking
    // encode->parsed().
    std::string file;
    bool pretty = false;
    auto* decode = app.add_subcommand("decode", "Print the JSON held in a save file");
    decode->add_option("FILE", file, "save file")->required();
    decode->add_flag("--pretty", pretty, "indented output instead of the game's one-line form");
    auto* encode = app.add_subcommand("encode", "Write the JSON object on stdin as a save file");
    encode->add_option("FILE", file, "save file to write (replaced as a whole)")->required();
    // The macro itself returns from main on a bad command line or on --help.
    CLI11_PARSE(app, argc, argv);
    if (decode->parsed()) return Decode(file, pretty);
    return Encode(file);
}
