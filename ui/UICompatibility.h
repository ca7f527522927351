#pragma once
// UICompatibility: the one-call switch that tells the touch-gesture layer
// whether touches landing on UI widgets are ignored by gesture recognition.
// Templates bind to it through the named notice "SetCompatibility" (bool)
// on an object carrying this component, or set `compatibleOnEnable` to
// apply a value whenever the object becomes active.
//
// JSON form:
//   {"type": "orvane.indiegame.UICompatibility", "applyOnEnable": true,
//    "compatibleOnEnable": true}
#include "engine/core/Component.h"

namespace orvane::indiegame {

class UICompatibility : public engine::Component {
public:
    bool applyOnEnable = false;
    bool compatibleOnEnable = true;

    UICompatibility();
    void OnEnable() override;

    // Keeps the value and sets uiCompatible of the touch recogniser in use
    // (PellumTouch::Instance), if there is one.
    static void SetCompatibility(bool value);
    // The last value set (false before any).
    static bool Compatible() { return compatible_; }

private:
    static inline bool compatible_ = false;
};

}  // namespace orvane::indiegame
