#pragma once
// The game's only persistent store: a key/value table in memory, written to
// one encrypted file, "system.config", in the persistent data folder.
// Loaded once at start-up; written only when the app is paused or quits.
// Main thread only; file writes are synchronous.
//
// File layers, outside in: UTF-8 text with a byte-order mark (read with or
// without) / standard Base64 / DES-CBC with PKCS#7 padding under the build's
// save key and IV / UTF-8 / the game's JSON text of the table (one object).
// A file holding plain JSON is read as well.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/Json.h"

namespace orvane::indiegame {

// A table of the store: string keys; values are strings, numbers or nested
// tables.
using SaveTable = engine::JsonObject;

class SaveDataHelper {
public:
    static inline const std::string SaveFileName = "system.config";

    // The initialisation vector of the file cipher (a build setting).
    static const std::array<uint8_t, 8>& Keys();

    // Typed values. Ints and floats are stored as their text, bools as the
    // number 1 or 0, strings as they are. A getter answers its default when
    // the key is absent, or (with a warning) when the stored value does not
    // read as the requested type.
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int value);
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool value);
    // Culture-neutral text ("0.5"); a comma decimal separator is read too.
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& value);
    static void SetTable(const std::string& key, SaveTable value);
    // Stores an empty table first when the key is absent. The table is
    // changed in place by its users; the pointer stays valid until the key
    // is set, deleted, or the store is loaded or cleared. Nothing when the
    // key holds another kind of value.
    static SaveTable* GetTable(const std::string& key);
    static void DeleteKey(const std::string& key);
    static bool HasKey(const std::string& key);

    // Reads the file into the store. No file: the store is left as it is.
    // A file that cannot be decoded: warning, a copy kept as
    // "system.config.bad", and an empty store. A read error: "LoadData Load
    // Error." and the store keeps its content.
    static void Load();
    // Writes the store to a temporary file in the same folder, flushes it to
    // disk and renames it over the save; on any failure logs "SaveData Save
    // Error:" with the reason and leaves the old file as it was. A failure
    // for the same reason as the last one is not logged again (a full disk
    // would fill the log at every pause); the first good save after a
    // failure logs "SaveData: saved again to PATH".
    static bool Save();
    // Deletes the file, empties the store and every engine preference.
    static void Clear();

    // Layers 2 to 4 under the fixed key.
    static std::string Compress(std::string_view data);
    static std::string DeCompress(std::string_view data);
    // The input unchanged when encryption fails (a key shorter than 8 bytes).
    static std::string EncryptDES(std::string_view encryptString, std::string_view encryptKey);
    // The input unchanged when it is not Base64 or does not decrypt.
    static std::string DecryptDES(std::string_view decryptString, std::string_view decryptKey);

    // The folder of the save file; defaults to the app's persistent data
    // folder. Tests and tools point it elsewhere.
    static void SetDataFolder(std::string folder);
    static std::string DataFolder();
    static std::string SavePath();

    // The whole file content for a table (BOM + Base64 of the cipher text).
    static std::string EncodeSaveText(const SaveTable& table);
    // The table in a file content; nothing, with the reason, when it does
    // not decode to a JSON object. *encrypted tells whether the cipher layer
    // was there (false for a plain-JSON file). The JSON is read leniently: a
    // byte that is not UTF-8 reads as U+FFFD and a number out of range is
    // left out, each with a warning; every other value is kept.
    static std::optional<SaveTable> DecodeSaveText(std::string_view text, std::string* why = nullptr,
                                                   bool* encrypted = nullptr);
    // Crash-safe write of `content` to `path` (temp file, fsync, rename).
    static bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* why);

    // The store itself, for tools and tests.
    static SaveTable& Cache();
};

}  // namespace orvane::indiegame
