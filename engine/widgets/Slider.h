#pragma once
// Slider: a value from 0 to 1 set by dragging or tapping along the
// widget's width (left = 0, right = 1), or stepped from code (keyboard
// and pad focus: Step(+1 / -1)).
//
// Every change emits `onChange` and sends `notice` (default
// "OnSliderChange") with the Slider* (std::any holding engine::Slider*) to
// `target`, or to the nearest object at or above the slider that receives
// it, as buttons send clicks. Changes from Set(v, false) send nothing.
// `fill` (a filled Sprite, optional) shows the value as its fill amount;
// `thumb` (optional) moves along the width.
//
// JSON form (needs a Widget on its object as the track):
//   {"type": "engine.Slider", "value": 1, "steps": 10,
//    "fill": {"ref": "Fill"}, "thumb": {"ref": "Thumb"},
//    "notice": "OnSliderChange", "target": {"ref": "..."}}
//   steps > 0 snaps the value to multiples of 1/steps; Step moves by
//   1/steps (by 0.1 when steps is 0).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/widgets/Pointer.h"
#include "engine/widgets/Signal.h"

#include <string>

namespace engine {

class Sprite;
class Transform;

class Slider : public Component, public PointerHandler {
public:
    float value = 1;
    int steps = 10;
    Ref<Sprite> fill;
    Ref<Transform> thumb;
    std::string notice = "OnSliderChange";
    Ref<SceneObject> target;

    Signal<Slider*> onChange;

    float Value() const { return value; }
    void Set(float v, bool notify = true);
    void Step(int direction);

    void Awake() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;

private:
    void FromPointer(const PointerEvent& e);
    void Show();
};

}  // namespace engine
