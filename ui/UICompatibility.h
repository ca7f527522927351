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

#include <functional>

namespace orvane::indiegame {

class UICompatibility : public engine::Component {
public:
    bool applyOnEnable = false;
    bool compatibleOnEnable = true;

    UICompatibility();
    void OnEnable() override;

    static void SetCompatibility(bool value);
    // The last value set (false before any).
    static bool Compatible() { return compatible_; }

    // The gesture recogniser's setter (PellumTouch::uiCompatible); set by
    // the touch module when it comes up. Empty: the value is only kept.
    static inline std::function<void(bool)> applyToTouchLayer;

private:
    static inline bool compatible_ = false;
};

}  // namespace orvane::indiegame
