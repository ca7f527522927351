/*
 * Checks the global input switch and the quality level read from the save store. Disabling input
 * sets a flag and, while a switch is installed, also passes the change on to it. Both the flag and
 * the installed switch outlive a test, so the test puts them back.
 */
#include "game/RuntimeGlobalValue.h"

#include <gtest/gtest.h>

#include "game/LayerDefine.h"
#include "game/SaveDataHelper.h"

namespace orvane::indiegame {
namespace {

using pellum::common::RuntimeGlobalValue_C;

TEST(RuntimeGlobalValueTest, DisableInputEventDrivesTheRecogniserWhenThereIsOne) {
    RuntimeGlobalValue::DisableInputEvent(true);
    EXPECT_TRUE(RuntimeGlobalValue::isInputDisable);
    struct Recogniser : RuntimeGlobalValue_C::IInputSwitch {
        std::vector<bool> calls;
        void SetInputEnabled(bool enabled) override { calls.push_back(enabled); }
    } touch;
    RuntimeGlobalValue::InstallInputSwitch(&touch);
    RuntimeGlobalValue::DisableInputEvent(false);
    RuntimeGlobalValue::DisableInputEvent(true);
    // The switch is told whether input is enabled, the reverse of the argument:
    // DisableInputEvent(false) arrives as true. The call made before it was installed is not
    // repeated to it.
    EXPECT_EQ(touch.calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(RuntimeGlobalValue::isInputDisable);
    // The recogniser is a local object, so it has to be removed before the test ends or the global
    // would point at a dead one.
    RuntimeGlobalValue::RemoveInputSwitch(&touch);
    RuntimeGlobalValue::DisableInputEvent(false);
    EXPECT_EQ(touch.calls.size(), 2u) << "removed: no longer switched";
    EXPECT_FALSE(RuntimeGlobalValue::isInputDisable);
}

TEST(RuntimeGlobalValueTest, QualityLevelComesFromTheSaveStore) {
    SaveDataHelper::Cache() = SaveTable();
    // With nothing stored the level reads as Low.
    EXPECT_EQ(RuntimeGlobalValue::QALevel(), RuntimeGlobalValue_C::QualityLevel::Low);
    SaveDataHelper::SetInt("QualityLevel", 2);
    EXPECT_EQ(RuntimeGlobalValue::QALevel(), RuntimeGlobalValue_C::QualityLevel::High);
    SaveDataHelper::Cache() = SaveTable();
}

TEST(RuntimeGlobalValueTest, LayersAndTags) {
    // These numbers are checked while compiling, so a changed layer stops the build and not just
    // the test.
    static_assert(LayerDefine::ScenceInteract == 8 && LayerDefine::LocalPlayer == 9);
    static_assert(LayerDefine::HideArea == 10 && LayerDefine::Wall == 11 && LayerDefine::Water == 4);
    EXPECT_EQ(TagDefine::None, "Untagged");
    EXPECT_EQ(TagDefine::HidePlayer, "HidePlayer");
}

}  // namespace
}  // namespace orvane::indiegame
