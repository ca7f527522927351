#pragma once
// Localisation: the process-wide key -> text table of one language, and
// the component that switches one screen's labels to it.
//
// Files: "/Localization/{code}/UI.xml" in the app package (UTF-8; direct
// children <text id="#Key">text</text> of the root; see
// engine/codec/XmlTextTable.h). Codes "Chs", "Cht", "En", "Jp".
//
// A label whose authored text begins with "#" holds a key. A component
// records each such label's key (by the label's instance id) the first
// time it sees it, so a later refresh translates it again after its text
// was replaced. Labels without a "#" text and no recorded key are never
// touched.
//
// Failures keep the game going: a missing start-up file logs the warning
// "Localization file load failed:,Path:<path>" and every label shows its
// key; a damaged file or a duplicate key logs an error and keeps the
// entries read before it; a missing key shows the key itself. Main thread
// only; reading a file blocks.
#include "engine/core/Component.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvane::indiegame {

enum class LanguageType { Chs = 0, Cht = 1, En = 2, Fr = 3, Jp = 4 };

class UI_Localization : public engine::Component {
public:
    static inline const std::string kPathPattern = "/Localization/{0}/UI.xml";
    static inline const std::string kStartupLanguage = "Chs";

    static inline std::unordered_map<std::string, std::string> textDict;
    static inline std::vector<UI_Localization*> caches;
    // Label instance id -> the key it was authored with.
    std::map<int, std::string> originalValues;

    // Logs "SystemLanguage:" + the system language's name, then merges the
    // start-up language ("Chs", whatever the system language) into the
    // table. A language asked for with UseLanguage before this ran is
    // loaded right after. Called when the screen manager is created.
    static void Load();
    // The text of `id`, or `id` itself when the table lacks it.
    static std::string GetLocalText(const std::string& id);
    // A chapter's title, "第2章" or "Chapter 2": the "#Chapter_Title"
    // pattern with the number in place of "{0}" (word order differs by
    // language); a table without that pattern gives "#Chapter" + " " + N.
    static std::string ChapterTitle(int chapter);
    // Replaces the table with the file of `useLanguage` and re-localises
    // every live component. A missing file (or one without entries) is
    // logged and keeps the loaded table, the current language and the
    // labels as they were.
    static void ReLoad(const std::string& useLanguage);

    // The game's --language switch: "Chs", "Cht", "En" or "Jp". After Load
    // it reloads at once; before Load it is remembered and applied when the
    // start-up table has been read. False (logged) for any other code.
    static bool UseLanguage(const std::string& code);

    // Display names: "简体中文", "繁体中文", "English", "日本語". Setting
    // maps a display name to its code ("English"'s for anything else) and
    // reloads; the choice is not saved. Reading gives the display name of
    // the language last loaded ("English" before any).
    static std::string CurrentLanguage();
    static void SetCurrentLanguage(const std::string& displayName);
    static const std::string& CurrentLanguageCode() { return currentCode_; }
    static std::string CodeForDisplayName(const std::string& displayName);
    static std::string DisplayNameForCode(const std::string& code);
    // The system language's name ("ChineseSimplified", "English",
    // "Japanese", ... "Unknown") from the locale environment.
    static std::string SystemLanguageName();

    static std::string FilePath(const std::string& code);

    // Localises every label under this component's object, inactive ones
    // included.
    void RefreshLanguage();

    ~UI_Localization() override;
    void Awake() override;
    void OnDestroy() override;

    // Forgets the table, the pending language and the load (tests that run
    // several engines in one process).
    static void ResetForTests();

private:
    // Reads `path` and adds its entries to the table; false when the text is empty.
    static bool ReadInto(const std::string& path, std::unordered_map<std::string, std::string>& into);
    static inline std::string currentCode_;
    static inline std::string pendingCode_;
    static inline bool loaded_ = false;
};

}  // namespace orvane::indiegame
