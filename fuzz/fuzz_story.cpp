// Story reader: any bytes give a story or none without a crash, and a
// story that is read keeps the promises the player relies on: every action
// it keeps has a start time and duration of 0 to 3600 s and knows its place
// in the list, and the trigger type is a known one. (The player's clock
// then always reaches the story's end.)
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "storymaker/SMAssets.h"

using pellum::storymaker::SMAssets;
using pellum::storymaker::TriggerType;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    pellum::storymaker::RegisterActionRecords();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto story = SMAssets::Parse(text, "Story-Fuzz");
    if (!story) return 0;
    const int trigger = static_cast<int>(story->triggerType);
    if (trigger < static_cast<int>(TriggerType::LevelBegin) || trigger > static_cast<int>(TriggerType::Position))
        std::abort();
    for (size_t i = 0; i < story->actionList.size(); ++i) {
        const auto& a = story->actionList[i];
        if (!a) continue;
        if (a->index != static_cast<int>(i)) std::abort();
        for (float t : {a->startTime, a->duration})
            if (!std::isfinite(t) || t < 0 || t > SMAssets::kMaxActionSeconds) std::abort();
    }
    for (float v : {story->triggerSize.x, story->triggerSize.y, story->triggerSize.z, story->triggerPos.x})
        if (!std::isfinite(v)) std::abort();
    return 0;
}
