/*
 * Checks the figure's x for several screen sizes: 1439x720, just under twice as wide as high,
 * keeps -277.5, while 2160x1080, exactly twice, gives -308.98.
 */
#include "ui/GirlUIPosUpdate.h"

#include <gtest/gtest.h>

using orvane::indiegame::GirlUIPosUpdate;

TEST(GirlUIPosUpdate, OnlyScreensAtLeastTwiceAsWideAsHighMoveTheFigure) {
    const std::tuple<int, int, float> cases[] = {
        {1280, 720, -277.5f}, {1560, 720, -314.23f}, {1439, 720, -277.5f}, {1024, 768, -277.5f},
        {2160, 1080, -308.98f}, {2400, 1080, -340.47f}, {720, 1280, -277.5f},
    };
    for (auto [w, h, x] : cases) EXPECT_NEAR(GirlUIPosUpdate::LocalXFor(w, h), x, 0.01f) << w << "x" << h;
}
