#pragma once
// PlayerSettings: the player's own choices that outlive a new game:
// language, display, volumes, controls and the aids. They are kept in
// "options.json" in the persistent data folder, apart from the save store,
// so a new game (which clears the save store and the engine preferences)
// leaves them alone. The music and sound switches ("MusicOff", "SoundOff")
// stay in the save store and reset with a new game.
//
// Loaded on first use from <persistent data>/options.json (a missing file
// gives the defaults; a damaged one is logged, kept aside as
// "options.json.bad", and the defaults are used). Every change made through
// the setters is written at once (whole file, through a temporary file and
// a rename). Values read from the file are clamped to their ranges; unknown
// keys are dropped.
//
// Key bindings: each action has a list of keys (SDL key names); the first
// is the one the player can change, the rest are fixed alternates (the
// arrows for moving, Return for acting). A key may belong to one action
// only: Rebind refuses a key another action already uses and names it.
// Main thread only.
#include <string>
#include <vector>

namespace orvane::indiegame {

class PlayerSettings {
public:
    static constexpr const char* kFileName = "options.json";
    // Frame caps the options offer; 0 is no cap.
    static constexpr int kFrameCaps[] = {30, 60, 0};

    // "" until the player chooses one: the start-up language then stays.
    std::string language;
    bool fullScreen = false;
    int windowWidth = 1280, windowHeight = 720;  // window mode size, pixels
    bool vsync = true;
    int frameCap = 60;
    float musicVolume = 1, effectsVolume = 1;  // 0..1
    bool toggleWalk = false;                   // walk key: held (false) or toggled (true)
    float deadZone = 0.25f;                    // pad stick dead zone, 0.05..0.6
    bool colourBlindAid = false;
    bool showSight = false;
    bool gentleCatch = false;
    bool largeSubtitles = false;
    bool reducedMotion = false;

    struct Binding {
        std::string action;             // "up", "down", "left", "right", "walk", "act", "pause"
        std::vector<std::string> keys;  // keys[0] is the player's; the rest fixed
    };
    std::vector<Binding> bindings = DefaultBindings();

    // The settings of this run (loaded on first use).
    static PlayerSettings& Current();
    // Loads from `path` (replacing the current settings), or from the
    // default path when empty. Returns false when the file was damaged.
    static bool Load(const std::string& path = "");
    // Writes the current settings; false (logged) when that fails.
    static bool Save();
    static std::string FilePath();
    // Forgets the loaded settings (tests).
    static void ResetForTests();

    static std::vector<Binding> DefaultBindings();
    const std::vector<std::string>& KeysOf(const std::string& action) const;
    // The action whose keys include `key`, or "".
    std::string ActionOfKey(const std::string& key) const;
    // Makes `key` the player's key of `action` and saves. Returns "" when
    // done (also when it already was), otherwise the other action that
    // uses `key` (nothing changes).
    std::string Rebind(const std::string& action, const std::string& key);
    void ResetBindings();

    // Clamps every value to its range (after loading).
    void Clamp();
};

}  // namespace orvane::indiegame
