// Replay reader: any bytes give a list of events (malformed lines skipped)
// without a crash; the events come in frame order, and what the recorder
// writes for each reads back as the same event.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/app/Replay.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto events = engine::ParseReplay(text);
    std::string written;
    for (size_t i = 0; i < events.size(); ++i) {
        if (i) fuzzing::Check(events[i - 1].frame <= events[i].frame, "events out of frame order");
        written += engine::FormatReplayEvent(events[i].frame, events[i].input) + "\n";
    }
    auto again = engine::ParseReplay(written);
    fuzzing::Check(again.size() == events.size(), "a written event does not read back");
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& a = events[i];
        const auto& b = again[i];
        fuzzing::Check(a.frame == b.frame && a.input.kind == b.input.kind && a.input.name == b.input.name &&
                           a.input.id == b.input.id,
                       "a written event reads back different");
    }
    return 0;
}
