/*
 * Gives editor tests a LevelMaker whose item models come from memory. EditorFixture registers the
 * types first, hands the kModels templates to the harness, then puts the maker and its loader on
 * one scene object. A test makes data with Record and passes it to Add, which creates an item
 * through the maker and loads the data into it. The record is shared with the caller, so a test
 * can also check what the item wrote into it.
 */
#pragma once
// A fresh engine with the editor's classes registered, small item models
// in memory ("Interact/<Type>") and a LevelMaker with a built-in loader.
#include "support/EngineHarness.h"

#include "editor/DownloadHelper.h"
#include "editor/EditorTypes.h"
#include "editor/LevelItem.h"
#include "editor/LevelMaker.h"
#include "game/InteractItem.h"
#include "levelmaker/ItemTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"

namespace editor_test {

using namespace pellum::levelmaker;

// Each entry is a path and its JSON. Tests depend on the node names and measurements: the enemy's
// cube is 2 high and centred at y 1, so it spans 0 to 2. Types without an entry, such as Star2,
// have no model here.
inline const char* kModels[][2] = {
    {"Interact/Enemy", R"({"name":"Enemy","children":[{"name":"Body","position":[0,1,0],"scale":[1,2,1],
        "components":[{"type":"engine.MeshFilter","mesh":"Cube"},{"type":"engine.MeshRenderer"}]}]})"},
    {"Interact/Wall", R"({"name":"Wall","children":[
        {"name":"WallBody","position":[0,1,0],"scale":[4,2,0.4],
         "components":[{"type":"engine.MeshFilter","mesh":"Cube"},{"type":"engine.MeshRenderer"}]},
        {"name":"GG_LeftDown","position":[-2,0,0]},{"name":"GG_RightDown","position":[2,0,0]},
        {"name":"GG_UpLeft","position":[-2,2,0]},{"name":"GG_UpRight","position":[2,2,0]}]})"},
    {"Interact/ColorBox", R"({"name":"ColorBox","children":[
        {"name":"S03_Box01","position":[0,0.5,0],
         "components":[{"type":"engine.MeshFilter","mesh":"Cube"},
                       {"type":"engine.MeshRenderer","materials":{"shader":"Diffuse","_Color":[1,1,1,1]}}]},
        {"name":"S03_Box01_Light","components":[{"type":"engine.MeshFilter","mesh":"Quad"},
                       {"type":"engine.MeshRenderer","materials":{"shader":"Custom/Glow"}}]}]})"},
    {"Interact/Star", R"({"name":"Star","children":[{"name":"Network_Point","position":[0,1,0]},
        {"name":"Network_Point_Mirror","position":[0,-1,0]}]})"},
};

class EditorFixture {
public:
    EditorFixture() {
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        RegisterItemTypes();
        RegisterEditorTypes();
        for (auto& m : kModels) h.AddTemplate(m[0], m[1]);
        engine::SceneObject* root = engine::SceneObject::Create("LevelMaker");
        maker = root->AddComponent<LevelMaker>();
        loader = root->AddComponent<DownloadHelper>();
        maker->downloadHelper = loader;
    }
    // A record of `type` at `pos` with the given parameters.
    static std::shared_ptr<InteractItem> Record(InteractItemType type, engine::Vector3 pos = {},
                                                std::vector<std::shared_ptr<InteractItemParam>> params = {}) {
        auto r = std::make_shared<InteractItem>();
        r->type = type;
        r->position = pos;
        // Unit scale keeps the model's own measurements, so expected collider sizes can be read
        // off kModels.
        r->scale = {1, 1, 1};
        r->parameters = std::move(params);
        return r;
    }
    LevelItem* Add(std::shared_ptr<InteractItem> rec) {
        LevelItem* item = maker->AddInteract();
        item->SetInnerData(std::move(rec));
        return item;
    }

    // Built before the constructor body runs, so the engine exists when the first scene object is
    // created.
    testing_support::EngineHarness h;
    LevelMaker* maker = nullptr;
    DownloadHelper* loader = nullptr;
};

}  // namespace editor_test
