#pragma once
// Stored preferences: a small typed key/value file in the data folder
// ("prefs.json"). Values are kept in memory and written by Save (and when
// the application quits). Main thread only.
#include <string>

namespace engine {

class Prefs {
public:
    // Sets the backing file and loads it; a damaged file is logged and
    // kept aside as "<file>.bad", and play goes on with no values.
    static void Open(const std::string& path);
    static void Close();
    static bool Save();

    static void SetInt(const std::string& key, int v);
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetFloat(const std::string& key, float v);
    static float GetFloat(const std::string& key, float fallback = 0);
    static void SetString(const std::string& key, const std::string& v);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

}  // namespace engine
