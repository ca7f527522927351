// Settings asset reader: any bytes are read or refused without a crash; a
// refused text leaves every field as it was, and no field is ever left
// holding an infinite or undefined number (the movement and camera code
// divide and scale by them).
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/codec/Json.h"
#include "engine/core/TypeRegistry.h"
#include "game/GameSetting.h"

using orvane::indiegame::GameSetting;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    GameSetting::RegisterType();
    return 0;
}

namespace {
bool AllFinite(const engine::JsonValue& v) {
    if (v.IsNumber()) return std::isfinite(v.AsNumber());
    for (const engine::JsonValue& e : v.AsArray())
        if (!AllFinite(e)) return false;
    for (const auto& [key, member] : v.AsObject())
        if (!AllFinite(member)) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    GameSetting setting;
    setting.drawLineRadius = 7.5f;
    const engine::JsonValue before = engine::ToJson(setting);
    if (!setting.LoadFromText(text))
        fuzzing::Check(engine::ToJson(setting) == before, "a refused text changed a field");
    fuzzing::Check(AllFinite(engine::ToJson(setting)), "a field holds a number that is not finite");
    return 0;
}
