/*
 * Moves a list of item records between memory and a JSON text file. Save gets its text from Text,
 * writes it to a sibling temporary file, copies the present file aside and only then renames over
 * the target. Load reads the whole file into one string, lets IDataCell build the records and
 * passes what was reported to the log. No state is kept between calls.
 */
#include "editor/LevelFile.h"

#include "engine/core/Log.h"
#include "engine/resources/AppPaths.h"
#include "game/IDataCell.h"
#include "game/InteractItem.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace pellum::levelmaker {

namespace fs = std::filesystem;

std::string LevelFile::PathOf(const std::string& level) {
    return (fs::path(engine::AppPaths::ContentRoot()) / "Resources" / (level + ".json")).string();
}

std::string LevelFile::Text(const std::vector<std::shared_ptr<InteractItem>>& list) {
    return IDataCell::SerializeList(list) + "\n";
}

bool LevelFile::Save(const std::string& path, const std::vector<std::shared_ptr<InteractItem>>& list) {
    const std::string text = Text(list);
    const std::string tmp = path + ".tmp", bak = path + ".bak";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // The stream buffers, so a full disk may show up only when the text is pushed out;
        // flushing first lets the test below see that failure.
        out.flush();
        if (!out) {
            engine::Log::Error("Level editor: cannot write " + tmp);
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    if (fs::exists(path, ec)) {
        // A copy rather than a rename, so the target path keeps holding the old list until the
        // final rename.
        fs::copy_file(path, bak, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            engine::Log::Error("Level editor: cannot keep the backup " + bak + ": " + ec.message());
            // Reuses ec, so the message above has to be built before this call.
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        engine::Log::Error("Level editor: cannot replace " + path + ": " + ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    engine::Log::Info("Level editor: saved " + std::to_string(list.size()) + " items to " + path);
    return true;
}

bool LevelFile::Load(const std::string& path, std::vector<std::shared_ptr<InteractItem>>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("Level editor: cannot read " + path);
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ListReadReport report;
    // Replaces the caller's list before the report is checked; only a file that cannot be opened
    // leaves it untouched.
    out = IDataCell::DeserializeList<InteractItem>(text, &report);
    if (!report.error.empty()) {
        engine::Log::Error("Level editor: " + path + ": " + report.error);
        return false;
    }
    for (const auto& s : report.skipped)
        engine::Log::Warning("Level editor: " + path + ": record " + std::to_string(s.index) + " skipped: " + s.message);
    return true;
}

}  // namespace pellum::levelmaker
