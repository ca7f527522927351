/*
 * Checks glyph coverage, line breaking, the line cache and the font fallback of the text
 * rasteriser. All tests share the one TextRaster instance, so cached lines and the font path carry
 * over from test to test. The cache test therefore starts by clearing the cache, and the font
 * tests put the default path back before they end. Layout takes the text, the font size and a wrap
 * width, where 0 means no wrapping.
 */
#include "engine/widgets/TextRaster.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <fstream>

using namespace engine;

namespace {

TEST(TextRaster, TheUIFontHasLatinChineseAndJapaneseGlyphs) {
    TextRaster& t = TextRaster::Instance();
    // Without a usable font the glyph checks mean nothing, so the test stops here.
    ASSERT_TRUE(t.Available());
    // Latin, accented Latin, simplified and traditional Chinese, kana.
    for (char32_t c : {U'A', U'z', U'é', U'简', U'體', U'中', U'日', U'語', U'あ', U'ア', U'。'})
        EXPECT_TRUE(t.HasGlyph(c)) << static_cast<uint32_t>(c);
}

TEST(TextRaster, LinesAreWhiteGlyphsWithInkAndDifferentTextsLookDifferent) {
    TextRaster& t = TextRaster::Instance();
    TextLayout a = t.Layout("简体中文", 32, 0);
    TextLayout b = t.Layout("日本語", 32, 0);
    ASSERT_EQ(a.lines.size(), 1u);
    ASSERT_TRUE(a.lines[0]->texture);
    const auto& px = a.lines[0]->texture->Pixels();
    int ink = 0;
    // Pixels are four bytes each, with the glyph's shape held in alpha. Colour stays white even
    // where nothing is drawn, so a label can tint the texture; ink is counted where alpha is over
    // half.
    for (size_t i = 0; i < px.size(); i += 4) {
        EXPECT_EQ(px[i], 255);
        if (px[i + 3] > 128) ++ink;
    }
    EXPECT_GT(ink, 200) << "four 32-pixel ideographs leave ink";
    EXPECT_GT(a.width, 4 * 24);
    EXPECT_NE(a.lines[0]->texture->Pixels(), b.lines[0]->texture->Pixels());
}

TEST(TextRaster, WrappingBreaksAtSpacesBetweenIdeographsAndInsideLongWords) {
    TextRaster& t = TextRaster::Instance();
    struct Case {
        const char* text;
        int wrap;
        size_t minLines;
    };
    // Line counts are minimums because the exact breaks depend on the font's glyph widths. The
    // last case has no wrapping, so its four lines come from the newlines alone, the empty one
    // included.
    const Case cases[] = {
        {"The quiet rooms are waiting for you", 150, 3},
        {"安静的房间在等待着你的到来", 100, 3},
        {"しずかなへやがあなたをまっています", 100, 3},
        {"Supercalifragilisticexpialidocious", 60, 3},
        {"one\ntwo\n\nfour", 0, 4},
    };
    for (const Case& c : cases) {
        TextLayout l = t.Layout(c.text, 20, c.wrap);
        EXPECT_GE(l.lines.size(), c.minLines) << c.text;
        for (auto& line : l.lines) {
            if (c.wrap > 0) {
                EXPECT_LE(line->width, c.wrap) << c.text;
            }
        }
        // Lines are lineSkip apart and one full line height is added: four lines with a skip of 24
        // and a height of 28 would give 3 * 24 + 28 = 100.
        EXPECT_EQ(l.height, static_cast<int>(l.lines.size() - 1) * l.lineSkip + l.lines[0]->height) << c.text;
    }
}

TEST(TextRaster, EqualLinesShareOneCachedTexture) {
    TextRaster& t = TextRaster::Instance();
    TextLayout a = t.Layout("Continue", 24, 0);
    TextLayout b = t.Layout("Continue\nQuit", 24, 0);
    // Lines are cached one by one, so the second line of b does not stop its first from being
    // shared.
    EXPECT_EQ(a.lines[0]->texture, b.lines[0]->texture);
    TextLayout c = t.Layout("Continue", 30, 0);
    EXPECT_NE(a.lines[0]->texture, c.lines[0]->texture) << "another size is another line";
}

// A long session lays out ever new lines (credits, slider values, four
// languages): the pixels kept for lines nobody shows stay bounded, the
// least recently used go first and a line a label holds is never dropped.
TEST(TextRaster, TheCacheKeepsABoundedAmountOfUnusedLinesDroppingTheOldestFirst) {
    TextRaster& t = TextRaster::Instance();
    t.ClearCache();
    // Keeping this layout alive marks its line as in use, as a label would.
    TextLayout held = t.Layout("Held by a label", 40, 0);
    const auto heldTexture = held.lines[0]->texture;
    // Weak pointers let the test see when a texture is dropped without keeping it alive itself;
    // the layouts end with their statements.
    std::weak_ptr<Texture2D> recent = t.Layout("Reused often", 40, 0).lines[0]->texture;
    std::weak_ptr<Texture2D> old = t.Layout("Shown once", 40, 0).lines[0]->texture;
    ASSERT_FALSE(recent.expired()) << "an unused line stays cached at first";
    ASSERT_FALSE(old.expired());
    size_t most = 0;
    for (int i = 0; i < 3000; ++i) {
        t.Layout("Line number " + std::to_string(i), 40, 0);
        // Asking again every fifth round makes this line recently used, while "Shown once" grows
        // older than all the new lines.
        if (i % 5 == 0) t.Layout("Reused often", 40, 0);
        most = std::max(most, t.CacheBytes());
    }
    const size_t heldBytes = static_cast<size_t>(held.lines[0]->width) * held.lines[0]->height * 4;
    // The held line does not count as unused, so its bytes are allowed on top of the budget, with
    // a factor of two as headroom.
    EXPECT_LE(most, heldBytes + 2 * TextRaster::kUnusedBytes);
    EXPECT_GT(most, TextRaster::kUnusedBytes / 2) << "unused lines are kept up to the budget";
    EXPECT_TRUE(old.expired()) << "the least recently used line goes";
    EXPECT_FALSE(recent.expired()) << "a line laid out again lately stays";
    // Getting the same texture back shows that the line was found in the cache and not drawn
    // again.
    EXPECT_EQ(t.Layout("Held by a label", 40, 0).lines[0]->texture, heldTexture);
    t.ClearCache();
    // The count falls to zero even though held and heldTexture still own their texture.
    EXPECT_EQ(t.CacheBytes(), 0u);
}

}  // namespace

namespace {

// A missing font: one error line naming it and the font used instead, and
// text still draws (with another font of the system).
TEST(TextRaster, AMissingFontIsLoggedOnceAndAnotherSystemFontTakesItsPlace) {
    // The capture has to exist before the path changes, or the error line could be missed.
    engine::LogCapture log;
    TextRaster& t = TextRaster::Instance();
    t.SetFontPath("/nonexistent/font.ttc");
    EXPECT_TRUE(t.Available());
    EXPECT_EQ(t.Layout("Quiet", 20, 0).lines.size(), 1u);
    EXPECT_TRUE(t.HasGlyph(U'Q'));
    // The expected text stops at the font directory, since the font picked there depends on the
    // system.
    EXPECT_EQ(log.Count("error: UI font \"/nonexistent/font.ttc\" cannot be read; using \"/usr/share/fonts/"), 1)
        << (log.Lines().empty() ? "" : log.Lines()[0]);
    // Three different uses of the missing font must still leave a single line in the log.
    EXPECT_EQ(log.Lines().size(), 1u);
    t.SetFontPath(TextRaster::kDefaultFontPath);
    EXPECT_TRUE(t.Available());
}

// A file that is not a font is passed over the same way.
TEST(TextRaster, AFileThatIsNoFontFallsBackToo) {
    const std::string notAFont = ::testing::TempDir() + "qr-not-a-font.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // font is loaded.
    std::ofstream(notAFont) << "these are not the glyphs you are looking for";
    engine::LogCapture log;
    TextRaster& t = TextRaster::Instance();
    t.SetFontPath(notAFont);
    EXPECT_TRUE(t.Available());
    // This file exists and can be read, so the message differs from the one for a missing file.
    EXPECT_EQ(log.Count("error: UI font \"" + notAFont + "\" cannot be opened"), 1);
    std::remove(notAFont.c_str());
    // Later users of the shared instance get the default font again.
    t.SetFontPath(TextRaster::kDefaultFontPath);
    EXPECT_TRUE(t.Available());
}

}  // namespace
