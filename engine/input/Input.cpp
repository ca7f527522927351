/*
 * Keeps all input state in one function-local static and rebuilds its per-frame part from a queue.
 * Push only appends; BeginFrame moves the queue into the frame list and replays it in order, and
 * the getters then read the result. InputSystem::FrameBegin must call BeginFrame first, because it
 * scans that same frame list for Pause, Resume and Quit, which the replay itself skips over.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {
struct State {
    std::vector<InputEvent> queue, frame;
    // held lasts until the key is released; down and up record only the changes made in the
    // current frame.
    std::set<std::string> held, down, up;
    std::vector<Touch> touches;
    std::vector<std::string> taps;
    std::vector<std::pair<std::string, float>> axes;
    Vector2 screen{1280, 720};
    std::string padKind = "none";
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Input::Push(const InputEvent& e) { S().queue.push_back(e); }

void Input::BeginFrame() {
    State& s = S();
    s.down.clear();
    s.up.clear();
    s.taps.clear();
    // Ended touches are gone; the rest become stationary until they move.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                    s.touches.end());
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    s.frame.clear();
    // frame was just emptied, so the swap also leaves queue empty. Events pushed after this point
    // wait for the next BeginFrame.
    s.frame.swap(s.queue);
    for (const InputEvent& e : s.frame) {
        switch (e.kind) {
            case InputEvent::Kind::KeyDown:
                // A repeated KeyDown for a key already held makes no new press. A key pressed and
                // released within one frame ends up in both down and up, but not in held.
                if (!s.held.count(e.name)) s.down.insert(e.name);
                s.held.insert(e.name);
                break;
            case InputEvent::Kind::KeyUp:
                // erase returns how many entries it removed, so a KeyUp for a key that was not
                // held is not reported.
                if (s.held.erase(e.name)) s.up.insert(e.name);
                break;
            case InputEvent::Kind::TouchDown: {
                s.touches.push_back({e.id, e.position, {}, TouchPhase::Began});
                break;
            }
            case InputEvent::Kind::TouchMove:
                for (Touch& t : s.touches)
                    if (t.fingerId == e.id) {
                        // Deltas add up over the frame and must be taken before position is
                        // overwritten: moves from x 10 to 13 and then to 18 give a delta of 8.
                        t.deltaPosition = t.deltaPosition + (e.position - t.position);
                        t.position = e.position;
                        // A touch that lands and moves in the same frame still reads as Began, so
                        // its start is not hidden by the move.
                        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                    }
                break;
            case InputEvent::Kind::TouchUp:
                for (Touch& t : s.touches)
                    if (t.fingerId == e.id) {
                        t.deltaPosition = t.deltaPosition + (e.position - t.position);
                        t.position = e.position;
                        // The ended touch stays in the list for this frame so that readers can see
                        // it; the next BeginFrame removes it.
                        t.phase = TouchPhase::Ended;
                    }
                break;
            case InputEvent::Kind::PadAxis: {
                bool found = false;
                for (auto& a : s.axes)
                    if (a.first == e.name) { a.second = e.value; found = true; }
                if (!found) s.axes.emplace_back(e.name, e.value);
                break;
            }
            case InputEvent::Kind::Tap: s.taps.push_back(e.name); break;
            case InputEvent::Kind::Resize: s.screen = e.position; break;
            case InputEvent::Kind::PadKind: s.padKind = e.name; break;
            default: break;
        }
    }
}

bool Input::GetKey(const std::string& n) { return S().held.count(n) != 0; }
bool Input::GetKeyDown(const std::string& n) { return S().down.count(n) != 0; }
bool Input::GetKeyUp(const std::string& n) { return S().up.count(n) != 0; }
float Input::PadAxis(const std::string& n) {
    for (auto& a : S().axes)
        if (a.first == n) return a.second;
    // An axis that has not reported a value yet reads as centred.
    return 0.f;
}
const std::vector<Touch>& Input::Touches() { return S().touches; }
const std::vector<std::string>& Input::Taps() { return S().taps; }
Vector2 Input::ScreenSize() { return S().screen; }
const std::string& Input::PadKind() { return S().padKind; }
void Input::SetScreenSize(Vector2 size) { S().screen = size; }
const std::vector<InputEvent>& Input::FrameEvents() { return S().frame; }
void Input::Reset() {
    // Only the screen size survives a reset; held keys, touches and events still queued are
    // dropped.
    Vector2 screen = S().screen;
    S() = State{};
    S().screen = screen;
}

void InputSystem::FrameBegin() {
    Input::BeginFrame();
    Engine& e = Engine::Get();
    for (const InputEvent& ev : Input::FrameEvents()) {
        if (ev.kind == InputEvent::Kind::Pause) e.SendApplicationPause(true);
        else if (ev.kind == InputEvent::Kind::Resume) e.SendApplicationPause(false);
        else if (ev.kind == InputEvent::Kind::Quit) e.RequestQuit();
    }
}

}  // namespace engine
