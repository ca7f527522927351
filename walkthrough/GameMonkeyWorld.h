#pragma once
// What a monkey run (engine/app/Monkey.h) plays and checks in Quiet Rooms.
//
// Levels: the one given with --level, else every playable level of the
// content roots ("Level" in the name, a scene and an item list), shipped
// ones first ("Level-C-L" in chapter and level order), then the rest by
// name. A level is asked for through the flow port as the level map does,
// from the menu or while she is in a level.
//
// Invariants, checked before every frame:
//   flow      exactly one game flow (counted every second) and, once the
//             boot has begun, exactly one current state: Boot, Start or
//             Gaming;
//   girl      in a level, her position is finite, within the level's
//             bounds (every solid collider of the level but hers, 1 unit
//             of slack around) and not more than 0.5 below their floor;
//   screens   no screen whose last trace word is "screen.close" is
//             showing (a shown one may be covered by another, as the
//             options cover the pause menu);
//   time      time scale is back to 1 within 5 s of a story's end (unless
//             another story runs, the pause menu is up (or the options
//             over it) or the level was left), and never stays below 1
//             for 60 s in a level without the pause menu or a story;
//   counts    the live objects (by root, templates not counted) and the
//             routines on a level's entry ("level.enter", measured the
//             frame after) come back to that level's baseline within 2 s
//             of game time (the pause menu stops that clock)
//             (objects and routines made after the entry not counted) at every later entry (the first two entries set the
//             baseline, so screens first made on the way are not counted;
//             pooled objects are the pools' own and left out).
// Main thread only.
#include "engine/app/Monkey.h"

#include "engine/math/Geometry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct AppOptions;
}

namespace orvane::indiegame::walk {

class GameMonkeyWorld : public engine::MonkeyWorld {
public:
    explicit GameMonkeyWorld(std::string onlyLevel);
    ~GameMonkeyWorld() override;

    std::vector<std::string> Levels() override;
    std::string CurrentLevel() override;
    bool GoToLevel(const std::string& level) override;
    // The enabled, shown buttons whose centre is not covered: the topmost
    // touchable widget there is the button (or a part of it).
    std::vector<engine::MonkeyTap> TapTargets() override;
    std::string Check() override;
    std::string Describe() override;

    // The playable levels of the content roots, in play order.
    static std::vector<std::string> PlayableLevels();

private:
    void OnTrace(std::string_view kind, std::string_view detail);
    std::string CheckFlow();
    std::string CheckGirl();
    std::string CheckScreens();
    std::string CheckTime(double now);
    std::string CheckCounts();
    bool PauseMenuUp() const;

    std::string onlyLevel_;
    int listener_ = -1;
    uint64_t checks_ = 0;
    bool flowSeen_ = false, stateSeen_ = false;

    // Girl bounds of the current level entry.
    bool boundsKnown_ = false;
    engine::Bounds bounds_;

    std::map<std::string, bool> screenShown_;  // last trace word per screen
    int storiesRunning_ = 0;
    double storyEndDeadline_ = -1;   // time scale must be 1 by then
    double slowSince_ = -1;          // time scale below 1 since

    bool entryPending_ = false;
    double entryStart_ = -1;
    int entryMaxId_ = 0;  // the newest object at the entry
    uint64_t entryRoutineId_ = 0;  // the newest routine at the entry
    std::string entryLevel_;
    struct Baseline {
        int entries = 0;
        std::map<std::string, size_t> objects;  // by root name
        size_t routines = 0;
    };
    std::map<std::string, Baseline> baselines_;
    std::string lastBroken_;
};

std::unique_ptr<engine::MonkeyWorld> MakeGameMonkeyWorld(const engine::AppOptions& options);

}  // namespace orvane::indiegame::walk
