#pragma once
// Replays: frame-stamped input, one JSON object per line.
//   {"frame":N,"event":"key","name":"W","down":true}         keyboard (SDL key names)
//   {"frame":N,"event":"button","name":"a","down":true}      game-controller button ("pad:a")
//   {"frame":N,"event":"axis","name":"leftx","value":0.5}    game-controller axis, -1..1
//   {"frame":N,"event":"touch","id":0,"phase":"down","x":X,"y":Y}   phase down|move|up; pixels, y up
//   {"frame":N,"event":"tap","target":"UI_StartMenu/NewGameBtn"}    a tap on an active widget
//   {"frame":N,"event":"pause"} | "resume" | "quit"
// Lines starting with '#' and blank lines are ignored. Events of frame N
// are applied at the start of frame N, exactly where live input would be.
// A replay ends its run one frame after its last event.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include <cstdio>
#include <string>
#include <vector>

namespace engine {

struct ReplayEvent {
    uint64_t frame = 0;
    InputEvent input;
};

// Parses a replay; malformed lines are logged with their line number and skipped.
std::vector<ReplayEvent> ParseReplay(const std::string& text);
std::string FormatReplayEvent(uint64_t frame, const InputEvent& e);

// Pushes a replay's events into engine::Input; add it before the InputSystem.
class ReplayPlayer : public EngineSystem {
public:
    explicit ReplayPlayer(std::vector<ReplayEvent> events) : events_(std::move(events)) {}
    void FrameBegin() override;
    bool Finished() const;
    uint64_t LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

private:
    std::vector<ReplayEvent> events_;
    size_t next_ = 0;
};

// Writes every input event applied in a frame; add it after the InputSystem.
// Finish(lastFrame), called when the run ends, closes the recording with a
// quit at the run's last frame (unless one was recorded there), so that a
// replay of it runs exactly as long as the recorded run.
class ReplayRecorder : public EngineSystem {
public:
    explicit ReplayRecorder(const std::string& path);
    ~ReplayRecorder() override;
    bool Ok() const { return file_ != nullptr; }
    void FrameBegin() override;
    void Finish(uint64_t lastFrame);

private:
    void WriteLine(uint64_t frame, const InputEvent& e);
    std::FILE* file_ = nullptr;
    bool quitWritten_ = false;
    uint64_t lastQuitFrame_ = 0;
};

}  // namespace engine
