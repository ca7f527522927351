/*
 * Finds a level's record container by name, reads its text and turns it into a list of items.
 * LoadFile checks the resource path first, then takes the text from the installed source or the
 * content folder, then parses it. The root override and the text source are shared by all loads,
 * so set them before the loads they should affect.
 */
#include "levelmaker/LMAssets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace pellum::levelmaker {

namespace {

std::optional<std::filesystem::path>& RootOverride() {
    static std::optional<std::filesystem::path> root;
    return root;
}

LMAssets::TextSource& Source() {
    static LMAssets::TextSource source;
    return source;
}

std::optional<std::string> ReadFromContent(const std::string& resourcePath) {
    std::ifstream f(LMAssets::ContentRoot() / "Resources" / (resourcePath + ".json"), std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

void LMAssets::SetContentRoot(std::filesystem::path root) { RootOverride() = std::move(root); }

std::filesystem::path LMAssets::ContentRoot() {
    // A root set by code wins over the environment variable, and an empty variable counts as
    // unset.
    if (RootOverride()) return *RootOverride();
    if (const char* env = std::getenv("QR_CONTENT"); env && *env) return env;
    return "content";
}

void LMAssets::SetTextSource(TextSource source) { Source() = std::move(source); }

bool LMAssets::IsSafeResourceName(const std::string& name) {
    if (name.empty() || name.size() > 256) return false;
    size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "a/" the second pass starts at 2, the
    // size, finds an empty part and refuses the name. "a//b" fails the same way at its middle
    // part.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.';
            if (!ok) return false;
        }
        start = end + 1;
    }
    return true;
}

std::shared_ptr<LMAssets> LMAssets::LoadFile(const std::string& name) {
    std::string path = ItemFolder() + name;
    if (!IsSafeResourceName(path)) {
        engine::Log::Error("LMAssets: refusing level container name \"" + name + "\"");
        return nullptr;
    }
    // The name check has already run, so an installed source is held to the same naming rules as
    // the content folder.
    std::optional<std::string> text = Source() ? Source()(path) : ReadFromContent(path);
    if (!text) return nullptr;
    ListReadReport report;
    auto assets = std::make_shared<LMAssets>();
    assets->innerList = IDataCell::DeserializeList<InteractItem>(*text, &report);
    if (!report.error.empty()) {
        engine::Log::Error("LMAssets: " + name + " holds no item list: " + report.error);
        return nullptr;
    }
    return assets;
}

}  // namespace pellum::levelmaker
