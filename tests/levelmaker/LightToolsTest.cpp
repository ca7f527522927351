/*
 * Checks that SetLightEffect sets the shadow strength of the light in GlbDirLit from the text of
 * CurrentLevelName: 1 for Level-4-2 and Level-4-6, 0.001 for the other names tried, the empty one
 * included.
 */
#include <gtest/gtest.h>

#include "support/EngineHarness.h"
#include "engine/render/Light.h"
#include "game/RuntimeGlobalValue.h"
#include "levelmaker/LightTools.h"

namespace orvane::indiegame {
namespace {

TEST(LightToolsTest, OnlyLaterChapterFourLevelsGetFullShadows) {
    testing_support::EngineHarness h;
    auto* obj = engine::SceneObject::Create("_MainLight");
    auto* light = obj->AddComponent<engine::Light>();
    RuntimeGlobalValue::GlbDirLit = light;
    const struct {
        const char* level;
        float strength;
    } cases[] = {{"Level-4-2", 1}, {"Level-4-6", 1}, {"Level-4-1", 0.001f}, {"Level-3-2", 0.001f},
                 {"Level-1-1", 0.001f}, {"", 0.001f}};
    for (const auto& c : cases) {
        RuntimeGlobalValue::CurrentLevelName = c.level;
        LightTools::SetLightEffect();
        EXPECT_EQ(light->shadowStrength, c.strength) << c.level;
    }
    // Both values are globals that outlive this test, so they are reset; the null light also gives
    // the next call its edge case.
    RuntimeGlobalValue::GlbDirLit = nullptr;
    LightTools::SetLightEffect();  // no light: nothing to do
    RuntimeGlobalValue::CurrentLevelName.clear();
}

}  // namespace
}  // namespace orvane::indiegame
