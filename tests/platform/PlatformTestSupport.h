#pragma once
// The assets harness plus the platform classes' registration.
#include "assets/AssetsTestSupport.h"

#include "platform/PlatformTypes.h"

namespace testing_support {

class PlatformHarness : public AssetsHarness {
public:
    PlatformHarness() { orvane::indiegame::RegisterPlatformTypes(); }
};

}  // namespace testing_support
