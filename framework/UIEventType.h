#pragma once
// Ids of the screen channel (the SingleEvent<int> owned by the screen
// manager). Negative ids are the framework's, positive ones the game's.
namespace pellum::common {

struct UIEventType_C {
    static constexpr int OnShowUI = -1;        // payload: the screen shown
    static constexpr int OnCloseUI = -2;       // payload: the screen hidden
    static constexpr int QualityChanged = -3;  // payload: the new quality level (int)
    static constexpr int ShowMessage = -4;     // payload: a MessageType
};

// Every payload below is a bool.
struct UIEventType : UIEventType_C {
    static constexpr int Unknown = 0;            // no payload
    static constexpr int HideTouchControls = 1;  // true hides the touch-control root
    static constexpr int Hide_A_Button = 2;      // true hides the action button
    static constexpr int Show_A_Only = 3;        // true hides pause button and joystick
    static constexpr int HideUIGirl = 4;         // true hides the start menu's girl figure
    static constexpr int HideMainUI = 5;         // true hides touch controls and pause button
};

}  // namespace pellum::common
