// Every item type of the level format builds from its shipped template with
// its own controller: no type is left without one.
#include "support/EngineHarness.h"
#include "support/ShippedContent.h"

#include "GameTypes.h"
#include "game/EnumNames.h"
#include "game/InteractItem.h"
#include "levelmaker/InteractAssetManager.h"
#include "levelmaker/SIIControlBase.h"
#include "levelmaker/ScenceInteractItem.h"

#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace pellum::levelmaker;

// Walks the enum's own member table, so a newly added type is tested without editing the loop.
// Each type must have a registered class that can be created, a template of its name and a
// controller of exactly that class.
TEST(EveryItemController, AllThirtyOneTypesBuildWithTheirOwnController) {
    game_main::RegisterAllTypes();
    testing_support::EngineHarness h;
    engine::Resources resources;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto scratch = std::filesystem::temp_directory_path() / ("qr-every-item-" + std::to_string(::getpid()));
    ASSERT_TRUE(testing_support::UseShippedContent(h.engine, resources, scratch)) << "ctest sets QR_CONTENT";
    InteractAssetManager::Instance()->InitPool(1);
    h.RunFrames(1);
    int types = 0;
    for (const auto& [name, type] : EnumInfo<InteractItemType>::kMembers) {
        SCOPED_TRACE(std::string(name));
        ++types;
        const std::string className = ScenceInteractItem::ControlClassName(type);
        const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(className);
        ASSERT_TRUE(info) << className << " is not registered";
        ASSERT_TRUE(info->createComponent) << className << " cannot be made";
        ScenceInteractItem* sii = InteractAssetManager::Instance()->GetSII(std::string(name));
        ASSERT_TRUE(sii) << "no template Interact/" << name;
        // Only type and scale are filled in, so each controller has to get through its setup with
        // the other fields at their defaults.
        auto record = std::make_shared<InteractItem>();
        record->type = type;
        record->scale = {1, 1, 1};
        sii->SetInnerData(record);
        auto* control = sii->Owner()->GetComponent<SIIControlBase>();
        ASSERT_TRUE(control);
        // The lookup uses the base class, so the type name is what proves that the right
        // controller was attached.
        EXPECT_EQ(control->TypeName(), className);
        EXPECT_EQ(control->ownerSII.Get(), sii) << "Begin recorded the item";
    }
    // Fails when the enum grows or shrinks, so that this number is updated knowingly.
    EXPECT_EQ(types, 31);
    EXPECT_FALSE(h.log.Contains("Not Find Class Define"));
    h.RunFrames(2);
    std::filesystem::remove_all(scratch);
}

}  // namespace
