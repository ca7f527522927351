#pragma once
// UIManager: loads screens from the resource folder "UI/" on first use,
// keeps them under the UI root, shows and hides them by name and owns the
// screen channel `Event` (ids in framework/UIEventType.h).
//
// Names are screen class short names ("UI_Main"); a screen registers itself
// under that name when its template is instantiated. Reached through
// UIManager::Instance() (MBSingleton). Main thread only; Event is notified
// synchronously from Show and Hide.
//
// Creation: UIRoot, when not set in the scene, becomes the active object
// named "UIRootAnchor"; without one a UI root of that name is made (and
// the missing root logged). The root and the manager's own object are kept
// across scene loads, so screens outlive levels. Then the localisation
// table is loaded (UI_Localization::Load).
#include "ui/UIBase.h"

#include "framework/MBSingleton.h"
#include "framework/ScreenChannel.h"
#include "framework/SingleEvent.h"
#include "framework/TypeNames.h"

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

#include <any>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvane::indiegame {

class UIManager : public pellum::common::MBSingleton<UIManager> {
public:
    // The screen channel; lives for the whole process.
    static inline pellum::common::SingleEvent<int>& Event = pellum::common::ScreenChannel::Event;

    static inline const std::string kRootName = "UIRootAnchor";
    static inline const std::string kFolder = "UI/";

    engine::Ref<engine::SceneObject> UIRoot;
    // Screens by name, in registration order (the order CloseAllUI walks).
    std::vector<std::pair<std::string, engine::Ref<UIBase>>> _ViewList;
    // Optional screen name -> template name; empty in this game.
    std::map<std::string, std::string> _UIResMap;

    void Awake() override;
    // The registered manager, without finding or creating one (nullptr
    // when there is none, e.g. while tearing down).
    static UIManager* Existing() { return m_Instance.Get(); }

    // Shows the screen, loading it first when needed ("UI resource {0} is
    // loaded."). nullptr for an empty name, or (logged) when the template
    // is missing. Showing a showing screen runs its show step again.
    UIBase* ShowUI(const std::string& name, const std::any& param = {});
    // Hands the texts of the screen `name`'s labels, localised, to the
    // background thread to be rasterised at the UI root's present scale
    // (engine::TextRaster::Prepare), so the frame that first shows it makes
    // textures only. Reads the screen's file (the show reuses it); logs
    // nothing and changes nothing on screen. A text the show lays out
    // differently (another scale) is rasterised as usual then. `texts`
    // gives, by the label's object path under the screen ("Menu/Title"),
    // the text the screen itself puts there when it shows.
    void PrepareTexts(const std::string& name, const std::map<std::string, std::string>& texts = {});
    // Hides a registered screen (whether or not it shows), then unloads it
    // when asked. False for an empty or unknown name.
    bool CloseUI(const std::string& name, bool unload = false);
    bool IsShowing(const std::string& name) const;
    UIBase* GetUI(const std::string& name) const;

    template <class T> T* ShowUI(const std::any& param = {}) { return dynamic_cast<T*>(ShowUI(NameOf<T>(), param)); }
    template <class T> bool CloseUI(bool unload = false) { return CloseUI(NameOf<T>(), unload); }
    template <class T> bool IsShowing() const { return IsShowing(NameOf<T>()); }
    template <class T> T* GetUI() const { return dynamic_cast<T*>(GetUI(NameOf<T>())); }

    // False for an empty screen or name, or a name already taken (the first
    // registration stays).
    bool AddUI(UIBase* ui);
    bool AddUI(const std::string& name, UIBase* ui);
    // Drops the entry; with destoryUI the screen component is destroyed first.
    void RemoveUI(const std::string& name, bool destoryUI);
    // Drops ui's own entry only (a newer screen registered under the same
    // name keeps its entry).
    void RemoveUI(UIBase* ui, bool destoryUI);
    // Destroys the screen component, keeping the entry.
    void DestoryUI(const std::string& name);
    // Instantiates the template "UI/" + path under the root (local zero,
    // identity, scale one, the root's layer). Nothing for an empty path or
    // without a root.
    void LoadUI(const std::string& path);
    // Destroys the screen's object and drops the entry.
    void UnLoadUI(const std::string& name);
    // Every screen not in `excepts`, in registration order: a showing one is
    // closed (CloseUI(name, unload)); a hidden one is unloaded when unload.
    void CloseAllUI(bool unload, const std::vector<std::string>& excepts = {});
    // Destroys every screen, empties the list and drops cached resources.
    void UnLoadAllUI();

    template <class T> static std::string NameOf() { return pellum::common::SimpleTypeNameOf<T>(); }

private:
    std::vector<std::pair<std::string, engine::Ref<UIBase>>>::iterator Find(const std::string& name);
    std::vector<std::pair<std::string, engine::Ref<UIBase>>>::const_iterator Find(const std::string& name) const;
    void EnsureRoot();
};

}  // namespace orvane::indiegame
