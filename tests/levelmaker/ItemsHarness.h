#pragma once
// A fresh engine with physics and the item classes registered, a content
// folder of its own on disk for level lists, item templates in memory, and
// stand-in controllers that write what is called on them into one list:
//   "Begin <simpleData>", "End <simpleData>", "In <simpleData>", "Out <simpleData>".
// Stand-ins are bound for ColorBox, HideArea, Wall and Star; every other
// type has no controller class in these tests.
#include "support/EngineHarness.h"

#include "assets/AssetsTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/MBSingleton.h"
#include "levelmaker/InteractAssetManager.h"
#include "levelmaker/ItemTypes.h"
#include "levelmaker/SIIControlBase.h"
#include "levelmaker/ScenceInteractItem.h"

#include "engine/core/EventTrace.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace items_test {

using namespace pellum::levelmaker;

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// What a controller found on its item when its Begin ran.
struct AtBegin {
    bool collider = false;
    int layer = -1;
};
inline AtBegin& LastBegin() {
    static AtBegin seen;
    return seen;
}

class RecordingControl : public SIIControlBase {
public:
    void Begin(ScenceInteractItem* item) override {
        SIIControlBase::Begin(item);
        Calls().push_back("Begin " + Id());
        LastBegin() = {item && item->Owner()->GetComponent<engine::Collider>() != nullptr,
                       item ? item->Owner()->Layer() : -1};
    }
    void End() override { Calls().push_back("End " + Id()); }
    void TriggerIn(orvane::indiegame::UnitBehaviour* ub) override {
        Calls().push_back("In " + Id());
        lastUnit = ub;
    }
    void TriggerOut(orvane::indiegame::UnitBehaviour* ub) override { Calls().push_back("Out " + Id()); }

    orvane::indiegame::UnitBehaviour* lastUnit = nullptr;

private:
    std::string Id() const { return ownerSII ? ownerSII->InnerData()->simpleData : std::string("?"); }
};
class ColorBoxStandIn : public RecordingControl {};
class HideAreaStandIn : public RecordingControl {};
class WallStandIn : public RecordingControl {};
class StarStandIn : public RecordingControl {};
// The water model's trigger helper lives with the puzzle controllers.
class WaterHelpStandIn : public engine::Component {};

class ItemsHarness : public testing_support::EngineHarness {
public:
    ItemsHarness() {
        pellum::common::RegisterFrameworkTypes();
        orvane::indiegame::RegisterAssetsTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterRenderTypes();
        engine::RegisterAnimationTypes();  // the enemies and music bodies carry clips
        RegisterItemTypes();
        auto& r = engine::TypeRegistry::Instance();
        r.Register<ColorBoxStandIn, SIIControlBase>("pellum.levelmaker.ColorBox_Control");
        r.Register<HideAreaStandIn, SIIControlBase>("pellum.levelmaker.HideArea_Control");
        r.Register<WallStandIn, SIIControlBase>("pellum.levelmaker.Wall_Control");
        r.Register<StarStandIn, SIIControlBase>("pellum.levelmaker.Star_Control");
        r.Register<WaterHelpStandIn>("pellum.levelmaker.WaterHelpCtr");
        pellum::common::ResetComponentSingletonsForTests();
        Calls().clear();
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
               ("qr-items-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "content" / "Resources");
        engine::AppPaths::Configure((root / "content").string(), (root / "data").string(), (root / "cache").string());
        engine::Resources::ClearCache();
        engine.AddSystem(&physics);
        traceId = engine::EventTrace::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "item.build") builds.emplace_back(detail);
        });
    }
    ~ItemsHarness() {
        engine::EventTrace::RemoveListener(traceId);
        engine.RemoveSystem(&physics);
        pellum::common::ResetComponentSingletonsForTests();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // A level list <content>/Resources/<name>.json.
    void WriteLevel(const std::string& name, const std::string& json) {
        std::ofstream(root / "content" / "Resources" / (name + ".json"), std::ios::binary) << json;
    }
    // Fills the item pool (the templates arrive on the next drain pass).
    InteractAssetManager* InitItemPool() {
        InteractAssetManager* pool = InteractAssetManager::Instance();
        pool->InitPool(1);
        RunFrames(1);
        return pool;
    }

    std::filesystem::path root;
    engine::PhysicsSystem physics;
    std::vector<std::string> builds;  // details of the "item.build" trace events
    int traceId = 0;
};

// One record of a level list in its text form.
inline std::string Record(const std::string& type, const std::string& id, float x = 0, float z = 0,
                          const std::string& extra = "") {
    return R"({"type":")" + type + R"(", "simpleData":")" + id + R"(", "position":{"x":)" + std::to_string(x) +
           R"(, "y":0, "z":)" + std::to_string(z) + R"(}, "scale":{"x":1, "y":1, "z":1})" + extra + "}";
}

}  // namespace items_test
