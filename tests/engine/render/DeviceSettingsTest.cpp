/*
 * Checks the limits on quality settings and the device facts reported to the game. Both live in
 * static state shared by the tests, so a test that changes them puts them back through Reset or
 * ClearOverride before it ends.
 */
#include "engine/core/QualitySettings.h"
#include "engine/render/SystemInfo.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(DeviceSettingsTest, QualityValuesAreClampedToWhatTheRendererHas) {
    QualitySettings::SetPixelLightCount(12);
    EXPECT_EQ(QualitySettings::PixelLightCount(), 8);
    QualitySettings::SetMasterTextureLimit(-1);
    EXPECT_EQ(QualitySettings::MasterTextureLimit(), 0);
    // Pairs of asked and kept values: only 1, 2 and 4 are kept, so 0 rises to 1, 3 goes up to 4
    // and 9 comes down to 4.
    const int bones[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {9, 4}};
    for (auto& b : bones) {
        QualitySettings::SetBlendWeights(b[0]);
        EXPECT_EQ(QualitySettings::BlendWeights(), b[1]) << b[0];
    }
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::BlendWeights(), 4);
}

TEST(DeviceSettingsTest, MeasuredValuesAreSaneAndOverridesWinWhole) {
    EXPECT_GE(SystemInfo::ProcessorCount(), 1);
    EXPECT_GT(SystemInfo::SystemMemorySize(), 0);
    // -1 stands for a fill rate that is not known, so callers must not treat it as a speed.
    EXPECT_EQ(SystemInfo::GraphicsPixelFillrate(), -1);
    DeviceInfo fake;
    fake.processorCount = 2;
    fake.graphicsDeviceName = "adreno 205";
    fake.pixelFillrate = 5000;
    // From here on the getters answer from this record alone and do not mix in measured values.
    SystemInfo::Override(fake);
    EXPECT_EQ(SystemInfo::GraphicsDeviceName(), "adreno 205");
    EXPECT_EQ(SystemInfo::GraphicsPixelFillrate(), 5000);
    EXPECT_EQ(SystemInfo::ProcessorCount(), 2);
    SystemInfo::ClearOverride();
    EXPECT_NE(SystemInfo::GraphicsDeviceName(), "adreno 205");
}

// Looking for "LLVM" in the name would not do, because the driver of a real GPU may mention it
// too, as one of the cases shows.
TEST(DeviceSettingsTest, MesasCpuRasterisersAreToldFromGpus) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Adreno (TM) 640", false},
        {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemInfo::IsSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

}  // namespace
