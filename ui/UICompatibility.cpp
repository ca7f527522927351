/*
 * Routes a bool from a notice, from activation or from a direct call into one process-wide flag,
 * and copies it to the touch recogniser present at that moment.
 */
#include "ui/UICompatibility.h"

#include "ui/UIBase.h"

#include "characters/touch/PellumTouch.h"

namespace orvane::indiegame {

UICompatibility::UICompatibility() {
    // A payload that is not a bool is logged and reads as true.
    OnNotice("SetCompatibility", [](const std::any& a) { SetCompatibility(PayloadBool(a, "SetCompatibility", true)); });
}

void UICompatibility::OnEnable() {
    if (applyOnEnable) SetCompatibility(compatibleOnEnable);
}

void UICompatibility::SetCompatibility(bool value) {
    compatible_ = value;
    if (PellumTouch* t = PellumTouch::Instance.Get()) t->uiCompatible = value;
}

}  // namespace orvane::indiegame
