/*
 * Resolves screen names to live screens and instantiates a template when a name has no entry yet.
 * LoadUI does not touch the list itself: the new screen adds its own entry through AddUI while it
 * is created, so ShowUI looks the name up again after loading. Entries hold references that read
 * null once their screen is destroyed, so an entry can outlive its screen until it is erased or
 * replaced. Loading needs UIRoot, which Awake sets up.
 */
#include "ui/UIManager.h"

#include "ui/UI_Localization.h"

#include "assets/AssetLoader.h"
#include "framework/TypeNames.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/TextRaster.h"
#include "engine/widgets/Widget.h"

#include <algorithm>

namespace orvane::indiegame {

namespace {

// Climbs to the topmost ancestor; an object without a parent is returned itself.
engine::SceneObject* RootObjectOf(engine::SceneObject* o) {
    engine::Transform* t = o->GetTransform();
    while (t->Parent()) t = t->Parent();
    return t->Owner();
}

}  // namespace

void UIManager::Awake() {
    MBSingleton::Awake();
    EnsureRoot();
    // The screen registry must outlive level loads with the screens it names.
    if (Existing() == this) RootObjectOf(Owner())->DontDestroyOnLoad();
    UI_Localization::Load();
}

void UIManager::EnsureRoot() {
    if (!UIRoot) UIRoot = engine::SceneObject::Find(kRootName);
    if (!UIRoot) {
        engine::Log::Warning("No active \"" + kRootName + "\" in the loaded scenes; a UI root is made for the screens");
        engine::SceneObject* root = engine::SceneObject::Create(kRootName);
        root->SetLayer(5);
        root->AddComponent<engine::UIRoot>();
        UIRoot = root;
    }
    // The topmost ancestor is marked, since UIRoot may be nested under a scene object that would
    // otherwise be unloaded with its scene and take the root along.
    RootObjectOf(UIRoot.Get())->DontDestroyOnLoad();
}

std::vector<std::pair<std::string, engine::Ref<UIBase>>>::iterator UIManager::Find(const std::string& name) {
    return std::find_if(_ViewList.begin(), _ViewList.end(), [&](const auto& e) { return e.first == name; });
}

std::vector<std::pair<std::string, engine::Ref<UIBase>>>::const_iterator UIManager::Find(
    const std::string& name) const {
    return std::find_if(_ViewList.begin(), _ViewList.end(), [&](const auto& e) { return e.first == name; });
}

UIBase* UIManager::ShowUI(const std::string& name, const std::any& param) {
    if (name.empty()) return nullptr;
    if (Find(name) == _ViewList.end()) {
        // The name must equal the short class name of the screen in the template, because the
        // second lookup finds only what that screen registered.
        LoadUI(name);
        if (Find(name) == _ViewList.end()) {
            engine::Log::Error("UI resource " + name + " could not be loaded from " + kFolder);
            return nullptr;
        }
        engine::Log::Info("UI resource " + name + " is loaded.");
    }
    UIBase* ui = Find(name)->second.Get();
    // Null when the entry remains but its screen has been destroyed; the template is not loaded
    // again while such an entry stays.
    if (!ui) return nullptr;
    ui->Show(param);
    return ui;
}

namespace {
// Settings passed unchanged down the recursion. The map is held by reference, so this must not
// outlive the caller's map.
struct TextsToPrepare {
    float scale = 1;
    bool localise = true;
    const std::map<std::string, std::string>& given;
};

// Walks the template tree depth-first and queues the text of each label. A text in the given map
// replaces the template's own and goes through the same localisation rule.
void PrepareLabelTexts(const engine::JsonValue& node, const std::string& path, const TextsToPrepare& how) {
    for (const engine::JsonValue& c : node["components"].AsArray()) {
        if (c["type"].AsString() != "engine.Label") continue;
        auto g = how.given.find(path);
        const std::string& text = g != how.given.end() ? g->second : c["text"].AsString();
        if (text.empty()) continue;
        const engine::Label::RasterSize r = engine::Label::RasterSizeFor(
            c["fontSize"].AsInt(24), c["overflow"].AsInt(engine::Label::ResizeFreely), c["width"].AsFloat(100),
            c["spacingY"].AsInt(0), how.scale);
        // Only a text that starts with "#" is looked up as a key; others are rasterised as
        // written.
        const std::string shown = how.localise && text.starts_with("#") ? UI_Localization::GetLocalText(text) : text;
        engine::TextRaster::Instance().Prepare(shown, r.px, r.wrap);
    }
    for (const engine::JsonValue& child : node["children"].AsArray()) {
        const std::string& name = child["name"].AsString();
        // The screen's root has the empty path and adds no leading slash: its child "Menu" gets
        // "Menu", and the child "Title" below that gets "Menu/Title".
        PrepareLabelTexts(child, path.empty() ? name : path + "/" + name, how);
    }
}
}  // namespace

void UIManager::PrepareTexts(const std::string& name, const std::map<std::string, std::string>& texts) {
    engine::UIRoot* root = UIRoot ? engine::UIRoot::FindFor(UIRoot->GetTransform()) : nullptr;
    engine::ContentSource* content = engine::Engine::Get().Content();
    // Without a root, a content source or a name nothing is prepared, and the show has to
    // rasterise the texts itself.
    if (!root || !content || name.empty()) return;
    std::string file = name;
    if (auto m = _UIResMap.find(file); m != _UIResMap.end()) file = m->second;
    std::shared_ptr<const engine::JsonValue> json = content->TemplateJson(kFolder + file);
    if (!json) return;
    // The screen's own component says whether its "#key" texts are localised.
    bool localise = true;
    // If several components carry the field, the last one decides; without it the texts are
    // localised.
    for (const engine::JsonValue& c : (*json)["components"].AsArray())
        if (const engine::JsonValue* v = c.Find("useLocalization")) localise = v->AsBool(true);
    PrepareLabelTexts(*json, "", TextsToPrepare{root->Scale(), localise, texts});
}

bool UIManager::CloseUI(const std::string& name, bool unload) {
    if (name.empty()) return false;
    auto it = Find(name);
    if (it == _ViewList.end()) return false;
    // A stale entry still counts as closed: there is nothing to hide, but the result is true and
    // unload drops the entry.
    if (UIBase* ui = it->second.Get()) ui->Hide();
    // The iterator is not used after Hide, which runs screen code and listeners that may change
    // the list; UnLoadUI looks the name up afresh.
    if (unload) UnLoadUI(name);
    return true;
}

bool UIManager::IsShowing(const std::string& name) const {
    UIBase* ui = GetUI(name);
    return ui && ui->IsShowing();
}

UIBase* UIManager::GetUI(const std::string& name) const {
    auto it = Find(name);
    return it == _ViewList.end() ? nullptr : it->second.Get();
}

bool UIManager::AddUI(UIBase* ui) { return ui && AddUI(ui->ScreenName(), ui); }

bool UIManager::AddUI(const std::string& name, UIBase* ui) {
    if (!ui || name.empty()) return false;
    auto it = Find(name);
    if (it != _ViewList.end()) {
        // Registering the same live screen a second time also returns false.
        if (it->second) return false;
        it->second = ui;  // the earlier screen is gone; its stale entry is replaced
        return true;
    }
    _ViewList.emplace_back(name, ui);
    return true;
}

void UIManager::RemoveUI(const std::string& name, bool destoryUI) {
    auto it = Find(name);
    if (it == _ViewList.end()) return;
    if (destoryUI)
        if (UIBase* ui = it->second.Get()) engine::SceneObject::Destroy(ui);
    _ViewList.erase(it);
}

void UIManager::RemoveUI(UIBase* ui, bool destoryUI) {
    if (!ui) return;
    auto it = Find(ui->ScreenName());
    // An entry that already reads null is dropped as well; only one that holds another live screen
    // is kept.
    if (it == _ViewList.end() || (it->second && it->second.Get() != ui)) return;
    RemoveUI(ui->ScreenName(), destoryUI);
}

void UIManager::DestoryUI(const std::string& name) {
    if (UIBase* ui = GetUI(name)) engine::SceneObject::Destroy(ui);
}

void UIManager::LoadUI(const std::string& path) {
    if (path.empty() || !UIRoot) return;
    std::string name = path;
    // The map changes only which template is read; the screen still registers under its class
    // name.
    if (auto m = _UIResMap.find(name); m != _UIResMap.end()) name = m->second;
    AssetLoader* loader = AssetLoader::Instance();
    engine::SceneObject* tpl = loader ? loader->LoadAsset<engine::SceneObject>(name, kFolder) : nullptr;
    if (!tpl) return;
    engine::SceneObject* copy = engine::SceneObject::Instantiate(tpl, UIRoot->GetTransform());
    if (!copy) return;
    engine::Transform* t = copy->GetTransform();
    // Overwrites the placement stored on the template's root, so a screen's own offset belongs on
    // its children.
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalScale({1, 1, 1});
    copy->SetLayerRecursively(UIRoot->Layer());
}

void UIManager::UnLoadUI(const std::string& name) {
    auto it = Find(name);
    if (it == _ViewList.end()) return;
    // Destroys the whole object, whereas DestoryUI and RemoveUI destroy only the screen component.
    if (UIBase* ui = it->second.Get()) engine::SceneObject::Destroy(ui->Owner());
    _ViewList.erase(it);
}

void UIManager::CloseAllUI(bool unload, const std::vector<std::string>& excepts) {
    // Iterates over a copy of the names, because closing with unload erases entries from the list.
    std::vector<std::string> names;
    for (const auto& e : _ViewList) names.push_back(e.first);
    for (const std::string& name : names) {
        if (std::find(excepts.begin(), excepts.end(), name) != excepts.end()) continue;
        if (IsShowing(name))
            CloseUI(name, unload);
        else if (unload)
            UnLoadUI(name);
    }
}

void UIManager::UnLoadAllUI() {
    // Screens are destroyed without a call to Hide, so their OnHide step is not run from here.
    for (auto& e : _ViewList)
        if (UIBase* ui = e.second.Get()) engine::SceneObject::Destroy(ui->Owner());
    _ViewList.clear();
    engine::Resources::ClearCache();
}

}  // namespace orvane::indiegame
