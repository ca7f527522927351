#pragma once
// Text to pixels with SDL2_ttf and one font that covers Latin, Chinese and
// Japanese (WenQuanYi Micro Hei, face 0). Lines are rasterised one by one
// into white-on-transparent Texture2Ds (colour comes from the vertex
// colour) and cached by (pixel size, text), so labels that share a line
// share its texture and re-laying a label out costs nothing.
//
// Line breaking: at '\n'; with a wrap width, greedily at spaces and between
// CJK characters, and inside a word that alone is too wide.
// Main thread only. A font that cannot be read or opened logs one error
// and another font of /usr/share/fonts takes its place; with none, text
// draws nothing. QR_FONT in the environment names the font file to use.
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

namespace engine {

struct TextLine {
    std::shared_ptr<Texture2D> texture;  // nullptr for an empty line
    int width = 0;                       // pixels
    int height = 0;
};

struct TextLayout {
    std::vector<std::shared_ptr<const TextLine>> lines;
    int lineSkip = 0;  // pixels from one line's top to the next
    int width = 0;     // widest line
    int height = 0;    // lines x lineSkip (+ spacing)
};

class TextRaster {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static TextRaster& Instance();

    // Defaults to the system WenQuanYi Micro Hei; set before first use
    // (or again: open fonts and the cache are dropped).
    void SetFontPath(const std::string& path, int faceIndex = 0);
    bool Available();

    // `pixelSize` is the font size in screen pixels; `wrapWidth` 0 breaks
    // only at '\n'; `spacing` is extra pixels between lines.
    TextLayout Layout(const std::string& utf8, int pixelSize, int wrapWidth, int spacing = 0);
    int MeasureWidth(const std::string& utf8, int pixelSize);
    bool HasGlyph(char32_t codepoint);

    // The cache keeps lines no label uses any more (a menu closed and
    // opened again draws at once), up to kUnusedBytes of their pixels:
    // past that the least recently used go, down to half of it. Lines a
    // label holds are never dropped. kCacheSoftLimit entries also trims.
    static constexpr size_t kCacheSoftLimit = 2048;
    static constexpr size_t kUnusedBytes = 2u << 20;
    size_t CacheSize() const { return cache_.size(); }
    // Pixel bytes of every cached line, held by a label or not.
    size_t CacheBytes() const { return cacheBytes_; }
    void ClearCache() { cache_.clear(); cacheBytes_ = 0; }

    ~TextRaster();

private:
    TextRaster();
    struct Impl;
    struct Cached {
        std::shared_ptr<const TextLine> line;
        uint64_t lastUse = 0;
        size_t bytes = 0;
    };
    std::shared_ptr<const TextLine> Line(const std::string& text, int pixelSize);
    void TrimCache();
    std::unique_ptr<Impl> impl_;
    std::unordered_map<std::string, Cached> cache_;
    size_t cacheBytes_ = 0;
    size_t bytesAtTrim_ = 0;  // cacheBytes_ after the last trim
    uint64_t useClock_ = 0;
};

}  // namespace engine
