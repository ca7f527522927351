/*
 * Keeps the save table in one static that the typed accessors, Load, Save and Clear share. Setters
 * change memory alone; Save encodes the whole table and hands it to WriteFileAtomically. Load goes
 * the other way through ReadWholeFile and DecodeSaveText and swaps the table in one step, so
 * values set before it are lost when the file decodes. The number getters read stored values as
 * text through the Utility parsers, so the string "5" and the number 5 read alike. The last
 * failure reason is a second shared state, which decides what Save logs.
 */
#include "game/SaveDataHelper.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "BuildSettings.h"
#include "engine/codec/DesCipher.h"
#include "engine/codec/Base64.h"
#include "engine/codec/GameJsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/resources/AppPaths.h"
#include "game/Utility.h"

namespace orvane::indiegame {

namespace fs = std::filesystem;
using engine::JsonValue;
using pellum::levelmaker::Utility;

namespace {

// The reason of the last failed save, "" after a good one: a fault that
// lasts (a full disk, a read-only folder) is logged once, not at every
// pause of the app.
std::string& LastSaveFailure() {
    static std::string why;
    return why;
}

SaveTable& CacheStore() {
    // A function-local static is built on first use, so code running during static initialisation
    // can reach the store too.
    static SaveTable cache;
    return cache;
}

std::string& FolderOverride() {
    static std::string folder;
    return folder;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The text a stored value is read through.
std::optional<std::string> TextOf(const JsonValue& v) {
    if (v.IsString()) return v.AsString();
    // Turning a number into text lets one parser serve both forms: a stored 3 becomes "3" and then
    // reads as an int, a float or a string.
    if (v.IsNumber()) return Utility::NumberText(v.AsFloat());
    // Bools, tables and lists have no text form here, so the getters warn and answer their
    // default.
    return std::nullopt;
}

void WarnType(const std::string& key, const char* type) {
    engine::Log::Warning("SaveData: the value of \"" + key + "\" is not " + type + "; using the default");
}

// Leaves out the numbers a lenient read found out of range (and so
// unusable), logging each by its key path ("Chapter.ECL_1", "list[2]").
void DropOutOfRange(JsonValue& v, const std::string& path) {
    if (v.IsObject()) {
        engine::JsonObject& o = v.MutableObject();
        // Keys are gathered first and erased after the loop, because erasing while iterating over
        // the object would disturb the iteration.
        std::vector<std::string> bad;
        for (auto& [key, member] : o) {
            const std::string at = path.empty() ? key : path + "." + key;
            // A nested value carries its path down: member "ECL_1" of "Chapter" is reported as
            // "Chapter.ECL_1".
            if (member.IsNumber() && !std::isfinite(member.AsNumber())) bad.push_back(key);
            else DropOutOfRange(member, at);
        }
        for (const std::string& key : bad) {
            engine::Log::Warning("SaveData: the value of \"" + (path.empty() ? key : path + "." + key) +
                                 "\" is out of range; it is left out");
            o.Erase(key);
        }
    } else if (v.IsArray()) {
        engine::JsonArray& a = v.MutableArray();
        // The index moves on only when the element stays. In [1, inf, 3] the erase at index 1
        // brings 3 into that place, and the next pass looks at index 1 again.
        for (size_t i = 0; i < a.size();) {
            if (a[i].IsNumber() && !std::isfinite(a[i].AsNumber())) {
                engine::Log::Warning("SaveData: the value of \"" + path + "[" + std::to_string(i) +
                                     "]\" is out of range; it is left out");
                a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                DropOutOfRange(a[i], path + "[" + std::to_string(i) + "]");
                ++i;
            }
        }
    }
}

// Reads errno at the moment of the call, so it must come before any cleanup such as close or
// unlink, which could overwrite the reason.
std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        // A write may take fewer bytes than asked for. The view is then shortened by that amount
        // and the loop goes on with the rest: 10 bytes with 4 taken leaves 6.
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            // A signal arrived before anything was written; the same data is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Appends to `out` without clearing it, so callers pass an empty string. After a read error `out`
// may hold the first part of the file, and `why` must not be null.
bool ReadWholeFile(const std::string& path, std::string& out, std::string* why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = ErrnoText(("cannot open " + path).c_str());
        return false;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // Zero bytes marks the end of the file; a short read does not, so the loop goes on until
        // it sees zero.
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            *why = ErrnoText(("cannot read " + path).c_str());
            ::close(fd);
            return false;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

const std::array<uint8_t, 8>& SaveDataHelper::Keys() {
    static const std::array<uint8_t, 8> iv = engine::ParseHex8(buildsettings::kSaveCipherIvHex).value_or(std::array<uint8_t, 8>{});
    return iv;
}

SaveTable& SaveDataHelper::Cache() { return CacheStore(); }

// Stored as text because a number is read back through a float, which cannot hold every int above
// 16777216: 16777217 would come back as 16777216.
void SaveDataHelper::SetInt(const std::string& key, int value) { CacheStore().Set(key, std::to_string(value)); }

int SaveDataHelper::GetInt(const std::string& key, int value) {
    const JsonValue* v = CacheStore().Find(key);
    if (!v) return value;
    std::optional<std::string> text = TextOf(*v);
    // An empty stored string gives the default without a warning, since StringToInt32 answers the
    // default for it; unreadable text gives nullopt and does warn.
    std::optional<int32_t> i = text ? Utility::StringToInt32(*text, value) : std::nullopt;
    if (!i) { WarnType(key, "an integer"); return value; }
    return *i;
}

void SaveDataHelper::SetBool(const std::string& key, bool value) { CacheStore().Set(key, value ? 1 : 0); }

bool SaveDataHelper::GetBool(const std::string& key, bool value) {
    const JsonValue* v = CacheStore().Find(key);
    if (!v) return value;
    // Real JSON bools can come from a hand-written plain file; SetBool itself stores 1 or 0.
    if (v->IsBool()) return v->AsBool();
    std::optional<std::string> text = TextOf(*v);
    std::optional<int32_t> i = text ? Utility::StringToInt32(*text, value ? 1 : 0) : std::nullopt;
    if (!i) { WarnType(key, "an integer"); return value; }
    // Any non-zero integer counts as true, so a stored 2 reads as true.
    return *i != 0;
}

// NumberText gives the shortest text that reads back to the same float, so 0.1f is stored as
// "0.1". A NaN or infinity is stored as a word that GetFloat refuses, answering its default with a
// warning.
void SaveDataHelper::SetFloat(const std::string& key, float value) { CacheStore().Set(key, Utility::NumberText(value)); }

float SaveDataHelper::GetFloat(const std::string& key, float value) {
    const JsonValue* v = CacheStore().Find(key);
    if (!v) return value;
    std::optional<std::string> text = TextOf(*v);
    // Commas are replaced only when there is no point: "0,5" becomes "0.5", while "1,234.5" is
    // left alone, fails to parse and gives the default.
    if (text && text->find('.') == std::string::npos)
        for (char& c : *text)
            if (c == ',') c = '.';
    std::optional<float> f = text ? Utility::StringToSingle(*text, value) : std::nullopt;
    if (!f) { WarnType(key, "a number"); return value; }
    return *f;
}

void SaveDataHelper::SetString(const std::string& key, const std::string& value) { CacheStore().Set(key, value); }

std::string SaveDataHelper::GetString(const std::string& key, const std::string& value) {
    const JsonValue* v = CacheStore().Find(key);
    if (!v) return value;
    std::optional<std::string> text = TextOf(*v);
    if (!text) { WarnType(key, "a string"); return value; }
    return *text;
}

void SaveDataHelper::SetTable(const std::string& key, SaveTable value) { CacheStore().Set(key, std::move(value)); }

SaveTable* SaveDataHelper::GetTable(const std::string& key) {
    JsonValue* v = CacheStore().Find(key);
    // Set returns a reference to the value inside the store, so the new table is the stored one
    // and changes made through the returned pointer are saved with it.
    if (!v) v = &CacheStore().Set(key, SaveTable());
    return v->IsObject() ? &v->MutableObject() : nullptr;
}

void SaveDataHelper::DeleteKey(const std::string& key) {
    // An empty key is ignored.
    if (!key.empty()) CacheStore().Erase(key);
}

bool SaveDataHelper::HasKey(const std::string& key) { return CacheStore().Contains(key); }

std::string SaveDataHelper::EncryptDES(std::string_view encryptString, std::string_view encryptKey) {
    if (encryptKey.size() < 8) return std::string(encryptString);
    engine::DesKey key;
    std::memcpy(key.data(), encryptKey.data(), 8);
    std::optional<std::string> c = engine::DesCbcEncrypt(encryptString, key, Keys());
    return c ? engine::Base64Encode(*c) : std::string(encryptString);
}

std::string SaveDataHelper::DecryptDES(std::string_view decryptString, std::string_view decryptKey) {
    if (decryptKey.size() != 8) return std::string(decryptString);
    std::optional<std::string> bytes = engine::Base64Decode(decryptString);
    // Plain JSON leaves here unchanged, because "{" is not in the Base64 alphabet. DecodeSaveText
    // relies on this to read unencrypted files.
    if (!bytes || bytes->empty()) return std::string(decryptString);
    engine::DesKey key;
    std::memcpy(key.data(), decryptKey.data(), 8);
    std::optional<std::string> plain = engine::DesCbcDecrypt(*bytes, key, Keys());
    return plain ? *plain : std::string(decryptString);
}

std::string SaveDataHelper::Compress(std::string_view data) { return EncryptDES(data, buildsettings::kSaveCipherKey); }

std::string SaveDataHelper::DeCompress(std::string_view data) { return DecryptDES(data, buildsettings::kSaveCipherKey); }

std::string SaveDataHelper::EncodeSaveText(const SaveTable& table) {
    return std::string(kBom) + Compress(engine::WriteGameJson(JsonValue(table)));
}

std::optional<SaveTable> SaveDataHelper::DecodeSaveText(std::string_view text, std::string* why, bool* encrypted) {
    // The mark must go before decoding, as its bytes are not Base64 characters and would make an
    // encrypted file look like plain text.
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    std::string plain = DeCompress(text);
    // DecryptDES hands back its input when the cipher layer is absent or does not decrypt, so a
    // changed text is the sign that decryption took place.
    if (encrypted) *encrypted = plain != text;
    // Lenient: a damaged byte or one number out of range costs that value,
    // not the player's progress.
    engine::JsonParseResult parsed = engine::ParseJson(plain, {.numbersAsFloat = true, .lenient = true});
    if (!parsed) {
        // Both out parameters are optional here, unlike in the file helpers, where `why` is
        // required.
        if (why) *why = "not a save file (" + parsed.error + ")";
        return std::nullopt;
    }
    if (!parsed.value->IsObject()) {
        if (why) *why = "the decoded JSON is not an object";
        return std::nullopt;
    }
    for (const std::string& repair : parsed.repairs) engine::Log::Warning("SaveData: " + repair);
    // Runs before the table is handed out, so the getters do not meet infinities from numbers the
    // lenient parse kept.
    DropOutOfRange(*parsed.value, "");
    return parsed.value->AsObject();
}

void SaveDataHelper::SetDataFolder(std::string folder) {
    FolderOverride() = std::move(folder);
    // The remembered reason belongs to the old folder; forgetting it lets the first failure in the
    // new one be logged.
    LastSaveFailure().clear();
}

std::string SaveDataHelper::DataFolder() {
    return FolderOverride().empty() ? engine::AppPaths::PersistentDataPath() : FolderOverride();
}

std::string SaveDataHelper::SavePath() { return DataFolder() + "/" + SaveFileName; }

void SaveDataHelper::Load() {
    LastSaveFailure().clear();
    const std::string path = SavePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    std::string content, why;
    // Returning here keeps the store, since a file that cannot be read is not known to be damaged;
    // only a failed decode below empties it.
    if (!ReadWholeFile(path, content, &why)) {
        engine::Log::Error("LoadData Load Error. " + why);
        return;
    }
    std::optional<SaveTable> table = DecodeSaveText(content, &why);
    if (table) {
        // Replaces the whole table, so pointers from GetTable taken earlier must not be used after
        // this.
        CacheStore() = std::move(*table);
        return;
    }
    // Keep the damaged file for a look later; the next Save replaces it.
    const std::string bad = path + ".bad";
    // A copy, not a move: the original stays in place until a later Save. If copying fails, only
    // the log text changes and loading still ends with an empty store.
    fs::copy_file(path, bad, fs::copy_options::overwrite_existing, ec);
    engine::Log::Warning("SaveData: " + path + " cannot be decoded: " + why +
                         (ec ? "; no copy could be kept: " + ec.message() : "; a copy is kept as " + bad) +
                         "; starting with an empty store");
    CacheStore() = SaveTable();
}

bool SaveDataHelper::WriteFileAtomically(const std::string& path, std::string_view content, std::string* why) {
    fs::path target(path);
    fs::path folder = target.parent_path();
    // A bare file name has no parent folder, and then there is nothing to create.
    if (!folder.empty() && !engine::AppPaths::EnsureDir(folder.string())) {
        *why = "cannot create the folder " + folder.string();
        return false;
    }
    // Lies beside the target because rename replaces a file in one step only within one file
    // system. The name is fixed, so two writers of the same path must not overlap.
    const std::string tmp = path + ".tmp";
    // Truncation clears what an interrupted earlier write left behind, and mode 0600 gives access
    // to the file's owner alone when it is created.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *why = ErrnoText(("cannot create " + tmp).c_str());
        return false;
    }
    bool ok = WriteAll(fd, content);
    if (!ok) *why = ErrnoText(("cannot write " + tmp).c_str());
    // The data must be on disk before the rename; otherwise a power cut could leave the new name
    // pointing at an empty or partial file.
    if (ok && ::fsync(fd) != 0) { ok = false; *why = ErrnoText(("cannot flush " + tmp).c_str()); }
    // The descriptor is closed on failure as well, but a close error is reported only if nothing
    // failed earlier, so `why` keeps the first reason.
    if (::close(fd) != 0 && ok) { ok = false; *why = ErrnoText(("cannot close " + tmp).c_str()); }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        *why = ErrnoText(("cannot replace " + path).c_str());
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failing to open or flush the folder does not count as a failed write: the new content is
    // already in place under its final name.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool SaveDataHelper::Save() {
    std::string why;
    if (!WriteFileAtomically(SavePath(), EncodeSaveText(CacheStore()), &why)) {
        // With a full disk over three pauses, the first call logs and the next two stay silent as
        // their reason is equal. A different reason is logged again.
        if (why != LastSaveFailure()) engine::Log::Error("SaveData Save Error: " + why);
        LastSaveFailure() = why;
        return false;
    }
    if (!LastSaveFailure().empty()) engine::Log::Info("SaveData: saved again to " + SavePath());
    LastSaveFailure().clear();
    return true;
}

void SaveDataHelper::Clear() {
    std::error_code ec;
    // A file that does not exist is no error for remove, so clearing a fresh install logs nothing.
    fs::remove(SavePath(), ec);
    if (ec) engine::Log::Error("SaveData Clear Error: cannot delete " + SavePath() + ": " + ec.message());
    // The memory is emptied even when the deletion failed, so the next Save overwrites the old
    // file with the new game's data.
    CacheStore() = SaveTable();
    engine::Prefs::DeleteAll();
    engine::Prefs::Save();
}

}  // namespace orvane::indiegame
