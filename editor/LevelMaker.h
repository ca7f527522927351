#pragma once
// LevelMaker: the root under which a level's items are laid out for
// editing, one child object with a LevelItem per item record, in list
// order. The level editor and `leveltool roundtrip` build it; the game
// itself does not (it reads the record list directly).
//
// Positions of items are kept in this root's local space; rotations and
// scales are world values (see LevelItem). Keep the root at the origin,
// unrotated and unscaled: reading InnerList warns once when it is not.
//
// Main thread only. Items are held by Ref: an item destroyed elsewhere
// reads empty and ClearNull() drops it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace pellum::levelmaker {

class DownloadHelper;
class InteractItem;
class LevelItem;

class LevelMaker : public engine::Component {
public:
    // Fallback root for items that have no maker above them; the game never
    // sets it, the editor does.
    static inline engine::Ref<LevelMaker> Instances;

    engine::Ref<DownloadHelper> downloadHelper;
    // Bookkeeping for the editor.
    std::vector<std::string> recentFiles;
    int recentFileId = 0;
    std::string configFileName;
    std::string textAsset;  // the item list's resource name

    std::vector<engine::Ref<LevelItem>> _scenceInteractList;
    bool multiSelectFlag = true;

    engine::SceneObject* lv_Root() const { return Owner(); }

    // Survives scene loads (the edited scene is loaded under it).
    void Awake() override;

    // A new child "[New]" at local zero, identity rotation, unit scale, with
    // a LevelItem, appended to the list. Nothing (and the error "Not find
    // interact root!") when the maker has no live object.
    LevelItem* AddInteract();
    // Appends an existing item when it is not listed yet; its first child
    // becomes its model (`child`).
    void AddInteract(LevelItem* sii);
    // Removes entry idx from the list (0 <= idx < count); the object stays.
    void RemoveInteract(int idx);
    // Removes a listed item and destroys its object.
    void RemoveInteract(LevelItem* item);
    void ClearNull();
    // Destroys every item's object and empties the list.
    void ClearAll();

    // Every item's record, in list order; each item first writes itself
    // into its record (LevelItem::InnerData).
    std::vector<std::shared_ptr<InteractItem>> InnerList();
    // For each record in order: a new item (AddInteract()) reading it.
    void SetInnerList(const std::vector<std::shared_ptr<InteractItem>>& list);

    // Index of the item in the list, -1 when absent.
    int IndexOf(const LevelItem* item) const;

private:
    bool warnedRoot_ = false;
};

}  // namespace pellum::levelmaker
