#pragma once
// The monkey: a long random but plausible player for soak runs
// (`--monkey SECONDS`, seeded by `--seed`). It feeds the same input
// channels a player uses (the pad's left stick as the joystick, its A
// button as the action button, taps on widgets, keys, application pause
// and resume), goes through the game's levels in turn, and has the game
// check its invariants before every frame.
//
// Input, per frame (all drawn from the monkey's own generator, so a seed
// repeats a run exactly and the game's generators are left alone):
//   stick sweeps     the stick turns from one angle to another over 0.5-4 s,
//                    at a walk, a run or let go;
//   action button    short presses and holds of 0.3-3 s;
//   taps             every 1.5-8 s a touch (down and up within one frame) at
//                    the centre of one of the buttons a finger there would
//                    reach now: the topmost widget at that point, so a
//                    button covered by another screen is never touched
//                    (pause, restart, menu, level map, options...);
//   Escape           now and then (pause menu, back);
//   app pause        now and then, resumed 0.1-2 s later.
// Levels: the world's Levels() are played in turn, SECONDS / count each;
// when the game has stayed off the wanted level for 20 s (a tap went to the
// menu), the monkey asks for it again as the level map would (never within
// 1.5 s of a tap, whose action may still be on its way).
//
// Ending: after SECONDS of game-loop time (frames / 60 headless) the run
// ends with an application quit and the log line "monkey: N s played, no
// invariant broken". A broken invariant logs
// "monkey: invariant broken at frame F (T s, seed S): WHAT" and ends the
// run with exit status 4. Every minute of played time it logs
// "monkey: minute M: rss K kB, objects O, routines R, ..." (rss from
// /proc/self/statm), which the soak script samples.
//
// The monkey knows nothing of the game: levels, widgets and invariants come
// from a MonkeyWorld the game supplies. Main thread only.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {

// A button a finger could touch now: its "Screen/Object" name and the
// screen point (pixels, origin bottom-left) where the touch goes.
struct MonkeyTap {
    std::string name;
    Vector2 point;
};

class MonkeyWorld {
public:
    virtual ~MonkeyWorld() = default;
    // The levels to play in turn (in the order given).
    virtual std::vector<std::string> Levels() = 0;
    // The level being played, "" when none (menu, loading, boot).
    virtual std::string CurrentLevel() = 0;
    // Asks for `level` as the level map does; false when the game cannot
    // take a level change now (still booting).
    virtual bool GoToLevel(const std::string& level) = 0;
    // Every button a touch would reach now (topmost at its point), in a
    // stable order.
    virtual std::vector<MonkeyTap> TapTargets() = 0;
    // Checked before every frame: empty when every invariant holds, else
    // what broke (one line).
    virtual std::string Check() = 0;
    // Extra words for the per-minute line ("level Level-1-1, ...").
    virtual std::string Describe() { return {}; }
};

// Resident size of this process in kB (0 where it cannot be read).
long long ResidentKilobytes();

class MonkeyPlayer : public EngineSystem {
public:
    MonkeyPlayer(double seconds, uint64_t seed, std::unique_ptr<MonkeyWorld> world);
    ~MonkeyPlayer() override;
    void FrameBegin() override;

    bool Failed() const { return failed_; }
    bool Finished() const { return finished_; }

private:
    double Uniform(double a, double b);
    bool Chance(double p);
    void Stick(double now);
    void Button(double now);
    void Taps(double now);
    void Keys(double now);
    void AppPause(double now);
    void Levels(double now);
    void PushAxis(Vector2 axis);
    void Touch(Vector2 point);
    void Push(InputEvent::Kind kind, const std::string& name);

    double seconds_;
    uint64_t seed_;
    std::unique_ptr<MonkeyWorld> world_;
    std::mt19937_64 rng_;
    bool failed_ = false, finished_ = false;
    uint64_t frames_ = 0;
    long long minute_ = 0;

    // Stick sweep: from angle a0 to a1 over [sweepStart_, sweepEnd_].
    double sweepStart_ = 0, sweepEnd_ = 0, a0_ = 0, a1_ = 0, magnitude_ = 0;
    Vector2 stick_;
    // Action button: down until buttonUp_, next press at nextPress_.
    bool buttonDown_ = false;
    double buttonUp_ = 0, nextPress_ = 1;
    double lastTap_ = -100;
    double nextTap_ = 3, nextEscape_ = 25, nextAppPause_ = 40, appResume_ = -1;
    bool escapeDown_ = false;
    // Levels.
    std::vector<std::string> levels_;
    size_t levelIndex_ = 0;
    double levelSince_ = 0, offLevelSince_ = -1, lastAsk_ = -100;
};

}  // namespace engine
