#pragma once
// UIBase: the component at the root of every screen template. Screens are
// loaded, shown, hidden and found by their class's short name through
// UIManager; nothing keeps a screen pointer across frames.
//
// Life of a screen:
//   creation (Awake)  registers with the manager (AddUI), then Init();
//                     the base Init deactivates the object, so a screen
//                     starts hidden;
//   Show(param)       stores param in _parameterExtend, OnShow() (the base
//                     activates the object and notifies OnShowUI), then
//                     the backdrop (useBlackBottom) and the label
//                     localisation (useLocalization); traces "screen.show";
//   Hide()            OnHide() (the base deactivates the object and
//                     notifies OnCloseUI); traces "screen.close";
//   destruction       Dispose(), then the manager drops the entry (only if
//                     it still names this screen).
// Clicks: buttons deliver the named notice "OnClickEventEntry" with the
// clicked SceneObject*; the base dispatches it to OnClickEventEntry, and
// screens decide by the object's name. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <any>
#include <functional>
#include <string>

namespace orvane::indiegame {

class UI_BlackBottom;

class UIBase : public engine::Component {
public:
    bool useBlackBottom = false;
    float blackBottomAlpha = 0.5f;
    engine::Ref<UI_BlackBottom> uiBottom;
    bool useLocalization = true;
    std::any _parameterExtend;

    UIBase();

    void Awake() override;
    void OnDestroy() override;

    virtual void Init();
    virtual void Dispose() {}
    virtual void OnShow();
    virtual void OnHide();
    virtual void OnClickEventEntry(engine::SceneObject* clickedObj) {}

    void Show(const std::any& param = {});
    void Hide();
    // False once destroyed; otherwise whether the object is active in the
    // hierarchy.
    bool IsShowing() const;

    // Name under which the screen registers: its class's short name.
    std::string ScreenName() const { return SimpleTypeName(); }

protected:
    // Runs `action` through the clicked object's LineButton (after its
    // underline animation), or at once when it has none.
    static void ClickLine(engine::SceneObject* clicked, std::function<void()> action);
    // Notifies the screen channel (UIManager::Event).
    static void Notify(int eventId, const std::any& para = {});
};

// Reads a bool payload; a payload of another type is a programming error,
// logged with `who`, and reads as `fallback`.
bool PayloadBool(const std::any& para, const char* who, bool fallback = false);

}  // namespace orvane::indiegame
