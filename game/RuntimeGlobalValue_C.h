#pragma once
// Process-wide references and flags of the running game, kept as weak
// references so that a destroyed object reads as empty. Main thread only.
namespace pellum::common {

class RuntimeGlobalValue_C {
public:
    // True while touch input is disabled.
    static inline bool isInputDisable = false;
};

}  // namespace pellum::common
