#include "game/RuntimeGlobalValue.h"

#include <gtest/gtest.h>

#include "game/LayerDefine.h"
#include "game/SaveDataHelper.h"

namespace orvane::indiegame {
namespace {

using pellum::common::RuntimeGlobalValue_C;

TEST(RuntimeGlobalValueTest, DisableInputEventDrivesTheRecogniserWhenThereIsOne) {
    RuntimeGlobalValue::touchRecognizerEnabler = nullptr;
    RuntimeGlobalValue::DisableInputEvent(true);
    EXPECT_TRUE(RuntimeGlobalValue::isInputDisable);
    std::vector<bool> calls;
    RuntimeGlobalValue::touchRecognizerEnabler = [&](bool enabled) { calls.push_back(enabled); };
    RuntimeGlobalValue::DisableInputEvent(false);
    RuntimeGlobalValue::DisableInputEvent(true);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(RuntimeGlobalValue::isInputDisable);
    RuntimeGlobalValue::touchRecognizerEnabler = nullptr;
    RuntimeGlobalValue::isInputDisable = false;
}

TEST(RuntimeGlobalValueTest, QualityLevelComesFromTheSaveStore) {
    SaveDataHelper::Cache() = SaveTable();
    EXPECT_EQ(RuntimeGlobalValue::QALevel(), RuntimeGlobalValue_C::QualityLevel::Low);
    SaveDataHelper::SetInt("QualityLevel", 2);
    EXPECT_EQ(RuntimeGlobalValue::QALevel(), RuntimeGlobalValue_C::QualityLevel::High);
    SaveDataHelper::Cache() = SaveTable();
}

TEST(RuntimeGlobalValueTest, LayersAndTags) {
    static_assert(LayerDefine::ScenceInteract == 8 && LayerDefine::LocalPlayer == 9);
    static_assert(LayerDefine::HideArea == 10 && LayerDefine::Wall == 11 && LayerDefine::Water == 4);
    EXPECT_EQ(TagDefine::None, "Untagged");
    EXPECT_EQ(TagDefine::HidePlayer, "HidePlayer");
}

}  // namespace
}  // namespace orvane::indiegame
