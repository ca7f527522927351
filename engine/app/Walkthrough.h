#pragma once
// Walkthroughs: closed-loop scripts that play the game through the same
// input channels a player uses (joystick axis, action button, taps on
// widgets, keys), each step reading the live game before it acts.
//
// The file: one JSON object per line ("step" names the step); '#' lines and
// blank lines are ignored. Every step may give "limit" (real seconds).
//   {"step":"tap","target":"UI_StartMenu/NewGameBtn"}   waits until the widget is active and shown, taps it
//   {"step":"go","x":22,"z":20}                         walks along the navigation mesh to (x, z);
//        "run":false walks (default runs), "within":0.3 goal tolerance in units;
//        "until":{"kind":"item","detail":"EndPoint#1 reached"} also ends it on that event
//        (for goals the game takes over at, like an end point's trigger)
//   {"step":"face","x":1,"z":5}  or  {"step":"face","dx":0,"dz":-1}   turns her towards a point / a direction
//   {"step":"press"}   {"step":"hold"}   {"step":"release"}   the action button (press and hold wait until it is shown)
//   {"step":"key","name":"Escape"}   a key pressed and let go; "down":true / false only presses / lets go
//   {"step":"wait","seconds":2}      game seconds (scaled time);  {"step":"wait","real":2}  real seconds
//   {"step":"until","kind":"level.clear","detail":"Level-1-1"}   a trace event after the step began
//        (no "detail": any event of that kind)
//   {"step":"limit","seconds":60}    the default limit of the steps after it (30 at the start)
//
// Time: every step ends by its limit, counted in real seconds (in a
// headless run frames / 60, so a step that waits through a stopped game
// still ends). A wait's default limit is the default plus its length. Each
// step takes at least one frame; its input is pushed at the start of a
// frame, exactly where a replay's would be.
//
// A step that runs out of time ends the run with exit status 3 and the log
// error "walkthrough line N: STEP timed out after S s: WHAT". After the
// last step the run ends with an application quit (status 0).
//
// The runner knows nothing of the game: what the steps read and how a
// wanted direction becomes a joystick axis come from a WalkthroughWorld the
// game supplies. Main thread only.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct WalkStep {
    enum class Kind { Tap, Go, Face, Press, Hold, Release, Key, WaitGame, WaitReal, Until, Limit };
    Kind kind = Kind::Tap;
    int line = 0;               // 1-based line in the file
    std::string target;         // Tap: "Screen/Object"; Key: key name
    // Until, and a Go's "until": the trace event that ends the step.
    bool endsOnEvent = false;
    std::string eventKind, eventDetail;
    bool hasDetail = false;     // match the detail too
    Vector2 point;              // Go, Face: (x, z); Face with isDirection: (dx, dz)
    bool isDirection = false;   // Face
    bool run = true;            // Go
    float within = 0.3f;        // Go: goal tolerance
    int keyPhase = 0;           // Key: 0 down and up, 1 down, -1 up
    double seconds = 0;         // WaitGame, WaitReal, Limit
    std::optional<double> limit;
};

struct WalkScript {
    std::vector<WalkStep> steps;
    std::vector<std::string> errors;  // "line N: why", one per unreadable line
};

// Parses a walkthrough file's text; unreadable lines are listed in errors.
WalkScript ParseWalkthrough(const std::string& text);
// "go (22, 20)", "tap UI_StartMenu/NewGameBtn", ...: a step for log lines.
std::string DescribeStep(const WalkStep& step);

// What a walkthrough can read of the game and how it steers; the game
// implements it. Positions and directions are on the ground plane (x, z).
class WalkthroughWorld {
public:
    virtual ~WalkthroughWorld() = default;
    // Whether a tap on "Screen/Object" would land now.
    virtual bool TapReady(const std::string& target) = 0;
    // Whether the action button is there to be pressed.
    virtual bool ActionButtonReady() = 0;
    struct Aim {
        bool done = false;  // arrived / facing the way
        Vector2 axis;       // joystick axis to hold this frame (y up), magnitude <= 1
        std::string state;  // for the time-out line: where she is and what is left
    };
    // The axis that takes her towards `goal` this frame (re-aimed each frame).
    virtual Aim Go(Vector2 goal, bool run, float within) = 0;
    // The axis that turns her towards a point or along a direction.
    virtual Aim Face(Vector2 pointOrDirection, bool isDirection) = 0;
    // The joystick's dead zone for the game controller's stick (0..1).
    virtual float PadDeadZone() { return 0.25f; }
};

// The game-controller axis values ("leftx", "lefty": SDL convention, y
// down) that a joystick with that dead zone reads as `axis`.
Vector2 PadAxisForJoystick(Vector2 axis, float padDeadZone);
// Queues the game controller's left stick at `pad` ("leftx" then "lefty").
void PushPadStick(Vector2 pad);

// Plays a script; add it before the InputSystem (like the replay player).
class WalkthroughPlayer : public EngineSystem {
public:
    WalkthroughPlayer(WalkScript script, std::unique_ptr<WalkthroughWorld> world);
    ~WalkthroughPlayer() override;
    void FrameBegin() override;

    bool Finished() const { return finished_; }
    bool Failed() const { return failed_; }
    size_t CurrentStep() const { return next_; }

private:
    void Begin(const WalkStep& s);
    bool Tick(const WalkStep& s, double now);  // true when the step is done
    bool EventSeen(const WalkStep& s) const;
    void Fail(const WalkStep& s, double elapsed);
    void Stick(Vector2 axis);
    void Push(InputEvent::Kind kind, const std::string& name);
    double StepLimit(const WalkStep& s) const;

    WalkScript script_;
    std::unique_ptr<WalkthroughWorld> world_;
    size_t next_ = 0;
    bool started_ = false, finished_ = false, failed_ = false;
    double stepStart_ = 0, stepGameStart_ = 0;
    double defaultLimit_ = 30;
    int phase_ = 0;             // per-step progress (press: down sent, ...)
    std::string lastState_;     // the world's last word on a go / face
    Vector2 stick_;             // the axis being held
    int traceListener_ = -1;
    struct Seen {
        std::string kind, detail;
    };
    std::vector<Seen> seen_;    // trace events since the step began
};

}  // namespace engine
