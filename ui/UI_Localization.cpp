/*
 * Holds one shared text table and translates the labels of registered components from it. Load
 * fills the table at start-up and then applies a language requested earlier; ReLoad swaps the
 * table and refreshes each component in caches. Components join that list in Awake and leave it
 * when destroyed. Message texts read the same table through a hook that both loading paths
 * install.
 */
#include "ui/UI_Localization.h"

#include "assets/AssetLoader.h"
#include "framework/MessageType.h"

#include "engine/codec/XmlTextTable.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/widgets/Label.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace orvane::indiegame {

namespace {

std::string ReadPackageText(const std::string& path) {
    if (AssetLoader* loader = AssetLoader::Instance()) return loader->LoadStreamText(path);
    auto text = engine::Resources::ReadPackageFile(path);  // shutting down: no loader any more
    return text ? *text : std::string();
}

// The message texts read this table.
struct MessageTexts : pellum::common::MessageType::ITextTable {
    std::string LocalText(const std::string& key) override { return UI_Localization::GetLocalText(key); }
};
// Built on first use and then kept, so installing and removing the hook pass the same address.
MessageTexts& TheMessageTexts() {
    static MessageTexts table;
    return table;
}

void HookMessageTexts() { pellum::common::MessageType::InstallTextTable(&TheMessageTexts()); }

}  // namespace

std::string UI_Localization::FilePath(const std::string& code) {
    std::string path = kPathPattern;
    // The pattern must keep its "{0}", because the result of find is not checked and replace
    // throws on npos. "En" gives "/Localization/En/UI.xml".
    path.replace(path.find("{0}"), 3, code);
    return path;
}

bool UI_Localization::ReadInto(const std::string& path, std::unordered_map<std::string, std::string>& into) {
    const std::string text = ReadPackageText(path);
    if (text.empty()) return false;
    engine::XmlTextTable table = engine::ReadXmlTextTable(text);
    for (auto& [key, value] : table.entries) {
        if (into.count(key)) {
            // Only a second start-up load meets keys already there; the
            // file itself has each key once (the reader stops at a repeat).
            into[key] = std::move(value);
            continue;
        }
        into.emplace(std::move(key), std::move(value));
    }
    // A parse error is only logged and the result stays true, so the entries read before the fault
    // are used. ReLoad therefore tests for an empty table as well.
    if (!table.error.empty())
        engine::Log::Error("Localization file error:" + table.error + ",Path:" + path);
    return true;
}

void UI_Localization::Load() {
    engine::Log::Info("SystemLanguage:" + SystemLanguageName());
    HookMessageTexts();
    const std::string path = FilePath(kStartupLanguage);
    if (!ReadInto(path, textDict)) {
        engine::Log::Warning("Localization file load failed:,Path:" + path);
    } else {
        currentCode_ = kStartupLanguage;
    }
    // Set even when the file could not be read, so that a later UseLanguage reloads at once
    // instead of waiting for a Load that has already run.
    loaded_ = true;
    if (!pendingCode_.empty()) {
        std::string code = std::move(pendingCode_);
        // A moved-from string has no guaranteed content, so it is cleared explicitly.
        pendingCode_.clear();
        ReLoad(code);
    }
}

std::string UI_Localization::GetLocalText(const std::string& id) {
    auto it = textDict.find(id);
    return it == textDict.end() ? id : it->second;
}

std::string UI_Localization::ChapterTitle(int chapter) {
    const std::string number = std::to_string(chapter);
    std::string pattern = GetLocalText("#Chapter_Title");
    const size_t at = pattern.find("{0}");
    // Getting the key itself back means the table has no such entry. With the pattern "Chapter
    // {0}", chapter 2 gives "Chapter 2"; without a pattern the number follows the "#Chapter" text
    // and a space.
    if (pattern == "#Chapter_Title" || at == std::string::npos) return GetLocalText("#Chapter") + " " + number;
    return pattern.replace(at, 3, number);
}

void UI_Localization::ReLoad(const std::string& useLanguage) {
    HookMessageTexts();
    // The new file is read aside: a language whose file is missing or holds
    // no entry keeps the texts already loaded, so screens never fall back
    // to their raw keys.
    const std::string path = FilePath(useLanguage);
    std::unordered_map<std::string, std::string> table;
    if (!ReadInto(path, table) || table.empty()) {
        engine::Log::Error("Localization file load failed:,Path:" + path + "; the loaded texts are kept");
        return;
    }
    // The table must be swapped before the refresh below, since RefreshLanguage looks its texts up
    // there.
    textDict = std::move(table);
    currentCode_ = useLanguage;
    // A component may go away while another refreshes (it cannot today, but
    // the list is walked over a copy all the same).
    std::vector<UI_Localization*> live = caches;
    for (UI_Localization* c : live)
        if (std::find(caches.begin(), caches.end(), c) != caches.end()) c->RefreshLanguage();
}

bool UI_Localization::UseLanguage(const std::string& code) {
    // The match is exact, case included, so "en" is refused.
    if (code != "Chs" && code != "Cht" && code != "En" && code != "Jp") {
        engine::Log::Warning("Unknown language \"" + code + "\"; use Chs, Cht, En or Jp");
        return false;
    }
    if (!loaded_) {
        // Only the latest request is kept. True means that the code was accepted; neither here nor
        // after ReLoad does it say that the file was read.
        pendingCode_ = code;
        return true;
    }
    ReLoad(code);
    return true;
}

std::string UI_Localization::CodeForDisplayName(const std::string& displayName) {
    if (displayName == "简体中文") return "Chs";
    if (displayName == "繁体中文") return "Cht";
    if (displayName == "English") return "En";
    if (displayName == "日本語") return "Jp";
    return "En";
}

std::string UI_Localization::DisplayNameForCode(const std::string& code) {
    if (code == "Chs") return "简体中文";
    if (code == "Cht") return "繁体中文";
    if (code == "En") return "English";
    if (code == "Jp") return "日本語";
    return "English";
}

std::string UI_Localization::CurrentLanguage() { return DisplayNameForCode(currentCode_); }

void UI_Localization::SetCurrentLanguage(const std::string& displayName) { ReLoad(CodeForDisplayName(displayName)); }

std::string UI_Localization::SystemLanguageName() {
    std::string locale;
    // The first variable that is set and not empty wins, in the usual order of precedence for
    // locale variables.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            locale = v;
            break;
        }
    }
    // "zh_TW.UTF-8" -> language "zh", region "TW".
    std::string lang = locale.substr(0, locale.find_first_of("_.@-"));
    std::string region;
    // In "zh_TW.UTF-8" the separator is at 2 and the dot at 5, so 5 - 3 = 2 characters give "TW".
    // Without a dot, as in "en_US", the length becomes huge and substr stops at the end of the
    // string.
    if (size_t u = locale.find_first_of("_-"); u != std::string::npos)
        region = locale.substr(u + 1, locale.find_first_of(".@", u + 1) - (u + 1));
    if (lang == "zh") {
        if (region == "TW" || region == "HK" || region == "MO" || region == "Hant") return "ChineseTraditional";
        if (region.empty()) return "Chinese";
        return "ChineseSimplified";
    }
    static const std::pair<const char*, const char*> kNames[] = {
        {"en", "English"}, {"ja", "Japanese"}, {"fr", "French"},  {"de", "German"},     {"es", "Spanish"},
        {"it", "Italian"}, {"ko", "Korean"},   {"ru", "Russian"}, {"pt", "Portuguese"}, {"nl", "Dutch"},
    };
    for (auto& [code, name] : kNames)
        if (lang == code) return name;
    return "Unknown";
}

void UI_Localization::RefreshLanguage() {
    std::vector<engine::Label*> labels;
    Owner()->GetComponentsInChildren<engine::Label>(labels, true);
    for (engine::Label* label : labels) {
        const int id = label->GetInstanceID();
        auto rec = originalValues.find(id);
        // The recorded key goes first because a translated label no longer shows its "#" text, and
        // the next language could not be looked up from it.
        const std::string candidate = rec != originalValues.end() ? rec->second : label->Text();
        // Plain labels leave here without being recorded. A key that the table lacks is still
        // recorded, so another language can translate it later.
        if (!candidate.starts_with("#")) continue;
        if (rec == originalValues.end()) originalValues.emplace(id, candidate);
        label->SetText(GetLocalText(candidate));
    }
}

void UI_Localization::Awake() {
    // Joining the list lets later reloads reach this component; the refresh that follows applies
    // the language already loaded.
    caches.push_back(this);
    RefreshLanguage();
}

// Removing an entry that is already gone changes nothing, so this may run twice.
void UI_Localization::OnDestroy() { caches.erase(std::remove(caches.begin(), caches.end(), this), caches.end()); }

// Covers a component destroyed without OnDestroy, whose pointer would otherwise dangle in caches.
// Inside a destructor the call resolves to this class's own version.
UI_Localization::~UI_Localization() { OnDestroy(); }

// The list of components is left alone; each one removes itself when it is destroyed.
void UI_Localization::ResetForTests() {
    pellum::common::MessageType::RemoveTextTable(&TheMessageTexts());
    textDict.clear();
    currentCode_.clear();
    pendingCode_.clear();
    loaded_ = false;
}

}  // namespace orvane::indiegame
