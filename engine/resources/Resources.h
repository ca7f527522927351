#pragma once
// The resource store over the content root. One mapping for everyone:
//   resource path "Config/GameSetting"  ->  <content>/Resources/Config/GameSetting + extension
//   scene "Level-1-1"                   ->  <content>/Scenes/Level-1-1.json
//   package file "/Localization/Chs/UI.xml" -> <content>/Package/Localization/Chs/UI.xml
// Each path is looked up in every content root in turn (the --content-extra
// roots first, AppPaths::ContentRoots); the first file found wins, and List
// gives the union. Templates, data assets and level containers are .json; text assets .txt
// or .json; sounds .ogg or .wav; textures .png. Missing resources read as
// empty without a log line; paths that leave the content root ("..",
// absolute) are refused with an error. Main thread only.
//
// Prefetching: PrefetchJson and PrefetchScene hand reading and parsing a
// file to the background thread (engine/core/WorkQueue.h), for a load that
// will come soon (the girl's template, a level's scene). The load that
// follows takes the result: parsed already, or being parsed (it waits), or
// not begun (it parses the file itself, as without the prefetch). What the
// load logs (a damaged file) it logs as it would have, at the load.
// Prefetching something cached, missing or already on its way does nothing.
#include "engine/codec/Json.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Resources : public ContentSource {
public:
    // The full path of the first existing file for `path` with one of the
    // extensions (each with its dot, e.g. ".ogg").
    static std::optional<std::string> ResolveFile(const std::string& path, std::initializer_list<const char*> exts);
    // Text asset: .txt, then .json.
    static std::optional<std::string> LoadText(const std::string& path);
    static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path, std::initializer_list<const char*> exts);
    // Parsed .json resource, cached; a damaged file logs an error and reads as empty.
    static std::shared_ptr<const JsonValue> LoadJson(const std::string& path);
    // Object template as an asset-scene object, for Instantiate.
    static SceneObject* LoadTemplate(const std::string& path);
    static bool Exists(const std::string& path, std::initializer_list<const char*> exts = {".json", ".txt"});
    // Blocking read of an app-package file ("/SdkConfig.json").
    static std::optional<std::string> ReadPackageFile(const std::string& packagePath);
    static std::string PackageFilePath(const std::string& packagePath);
    // Drops every prefetch (waiting for one being read) and empties the caches.
    static void ClearCache();
    // See above: the .json resource `path`, the scene `name`.
    static void PrefetchJson(const std::string& path);
    static void PrefetchScene(const std::string& name);
    // Lists resource paths (without extension) under a folder, sorted.
    static std::vector<std::string> List(const std::string& folder, const char* ext = ".json");

    // ContentSource for the engine.
    std::shared_ptr<const JsonValue> SceneJson(const std::string& name) override;
    std::shared_ptr<const JsonValue> TemplateJson(const std::string& path) override;

    // True when `path` is a relative path without "..", "." or empty parts.
    static bool IsSafeRelativePath(const std::string& path);
};

}  // namespace engine
