#pragma once
// Input as the game sees it, sampled once a frame. Devices (the SDL
// backend, the replay player) feed events between frames; the engine
// applies them at the start of the next frame, so every device and a replay
// take the same path. Positions are screen pixels, origin bottom-left
// (y up), as the UI layer uses them.
#include "engine/core/Engine.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Key names are SDL's key names ("W", "Left", "Space", "Return", "Escape",
// "Left Shift", "F11"); gamepad buttons "pad:a", "pad:start", ...
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, PadAxis, Tap, Pause, Resume, Quit, Resize, PadKind };
    Kind kind = Kind::KeyDown;
    std::string name;      // key name, pad axis ("leftx", "lefty"), tap target "Screen/Object" or pad kind
    int id = 0;            // finger id
    Vector2 position;      // touches: pixels; Resize: new size
    float value = 0;       // pad axis -1..1
};

class Input {
public:
    // Queues an event for the next frame.
    static void Push(const InputEvent& e);
    // Applies queued events (called by the engine's input system at frame start).
    static void BeginFrame();

    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    static float PadAxis(const std::string& name);
    static const std::vector<Touch>& Touches();
    static int TouchCount() { return static_cast<int>(Touches().size()); }
    // Taps on widgets named "ScreenClass/ObjectName", for the widget layer.
    static const std::vector<std::string>& Taps();
    // The kind of game controller last connected or used: "none",
    // "xbox" (lettered A B X Y), "playstation" (symbols), "nintendo"
    // (lettered, A and B swapped in place) or "generic".
    static const std::string& PadKind();
    static Vector2 ScreenSize();
    static void SetScreenSize(Vector2 size);
    // Events applied this frame, in order (what a recorder writes).
    static const std::vector<InputEvent>& FrameEvents();
    static void Reset();
};

// An engine system that applies queued input each frame and turns Pause,
// Resume and Quit events into application notices.
class InputSystem : public EngineSystem {
public:
    void FrameBegin() override;
};

}  // namespace engine
