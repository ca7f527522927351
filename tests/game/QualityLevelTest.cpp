/*
 * Checks that setting the quality level does three things at once: it stores the number in the
 * save table, applies the engine's render settings and sends a notice on the screen channel. The
 * save table, the engine settings and the channel are shared by the process, so the test starts
 * from an empty table and undoes its changes at the end.
 */
#include <gtest/gtest.h>

#include <any>

#include "engine/core/QualitySettings.h"
#include "framework/ScreenChannel.h"
#include "framework/UIEventType.h"
#include "game/RuntimeGlobalValue.h"
#include "game/SaveDataHelper.h"

namespace orvane::indiegame {
namespace {

using pellum::common::RuntimeGlobalValue_C;
using Q = RuntimeGlobalValue_C::QualityLevel;

TEST(QualityLevelTest, WritingTheQualityLevelStoresAppliesAndNotifies) {
    SaveDataHelper::Cache() = SaveTable();
    std::vector<std::pair<int, int>> notices;
    using Channel = pellum::common::ScreenChannel;
    // The handler is kept in a variable because Unsubscribe needs it again. It holds a reference
    // to the local notices, so it must be removed before the test returns.
    const pellum::common::SingleEvent<int>::EventHandler watch = [&](const int& id, const std::any& p) { notices.emplace_back(id, std::any_cast<int>(p)); };
    Channel::Event.Subscribe(pellum::common::UIEventType_C::QualityChanged, watch);
    const struct {
        Q level;
        int pixelLights, textureLimit, bones;
    } cases[] = {{Q::High, 3, 0, 4}, {Q::Normal, 1, 1, 2}, {Q::Low, 0, 2, 1}};
    for (const auto& c : cases) {
        RuntimeGlobalValue::SetQALevel(c.level);
        EXPECT_EQ(engine::QualitySettings::PixelLightCount(), c.pixelLights);
        EXPECT_EQ(engine::QualitySettings::MasterTextureLimit(), c.textureLimit);
        EXPECT_EQ(engine::QualitySettings::BlendWeights(), c.bones);
        EXPECT_EQ(RuntimeGlobalValue::QALevel(), c.level);
    }
    EXPECT_EQ(SaveDataHelper::Cache().Find("QualityLevel")->AsString(), "0");
    RuntimeGlobalValue::SetQALevel(static_cast<Q>(7));  // stored and notified, nothing applied
    // The 0 is left over from Low, the last level applied in the loop.
    EXPECT_EQ(engine::QualitySettings::PixelLightCount(), 0);
    EXPECT_EQ(SaveDataHelper::GetInt("QualityLevel", 0), 7);
    // Each notice is the event id -3 with the level as an int, in the order the levels were set.
    EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{-3, 2}, {-3, 1}, {-3, 0}, {-3, 7}}));
    Channel::Event.Unsubscribe(pellum::common::UIEventType_C::QualityChanged, watch);
    engine::QualitySettings::Reset();
    SaveDataHelper::Cache() = SaveTable();
}

}  // namespace
}  // namespace orvane::indiegame
