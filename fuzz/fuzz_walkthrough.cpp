// Walkthrough reader: any bytes give steps and errors without a crash; each
// line is either a step or an error, and every step read keeps the limits
// the player relies on (positive limits, waits that are not negative).
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/app/Walkthrough.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::WalkScript script = engine::ParseWalkthrough(text);
    using K = engine::WalkStep::Kind;
    for (const engine::WalkStep& s : script.steps) {
        (void)engine::DescribeStep(s);
        if (s.limit) fuzzing::Check(*s.limit > 0, "limit not above 0");
        if (s.kind == K::WaitGame || s.kind == K::WaitReal) fuzzing::Check(s.seconds >= 0, "negative wait");
        if (s.kind == K::Limit) fuzzing::Check(s.seconds > 0, "default limit not above 0");
        if (s.kind == K::Go) fuzzing::Check(s.within > 0, "goal tolerance not above 0");
    }
    return 0;
}
