/*
 * Breaks UTF-8 text into lines, draws each with SDL_ttf and keeps the result as a texture to
 * share. Layout drives the work: it makes sure a font is open, splits at newlines, wraps by
 * measuring growing strings, then takes each line from the cache or renders it. Impl owns the
 * font, which is looked for at first use and then stays settled, found or not, until SetFontPath.
 * TrimCache tells lines in use from idle ones by their shared_ptr count alone, so holding a
 * TextLayout is what keeps its lines cached.
 */
#include "engine/widgets/TextRaster.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdlib>
#include <filesystem>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace engine {

namespace {

constexpr size_t kMaxOpenSizes = 12;

// Decodes one UTF-8 sequence at `i`; bad bytes read as U+FFFD, one byte each.
char32_t NextCodepoint(const std::string& s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the count of bytes to follow, or -1 for a stray continuation byte or
    // another invalid start. E4 B8 AD has two to follow and builds up 0x4, then 0x138, then
    // 0x4E2D.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
        auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        // Only the lead byte is consumed, so a valid character that starts at the bad spot is
        // still read.
        if ((n >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (n & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return c;
}

// Scripts written without spaces: a line may break before or after any of
// their characters.
bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

struct Token {
    std::string text;
    bool space = false;
};

// Cuts a paragraph into runs of blanks, words and single CJK characters; joined again, the tokens
// give back the same bytes. "go 中文" becomes "go", " ", "中", "文".
std::vector<Token> Tokenise(const std::string& para) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < para.size()) {
        size_t start = i;
        char32_t c = NextCodepoint(para, i);
        if (BreaksAnywhere(c)) {
            out.push_back({para.substr(start, i - start), false});
            continue;
        }
        bool space = IsSpace(c);
        size_t end = i;
        while (end < para.size()) {
            size_t j = end;
            char32_t d = NextCodepoint(para, j);
            if (BreaksAnywhere(d) || IsSpace(d) != space) break;
            end = j;
        }
        out.push_back({para.substr(start, end - start), space});
        i = end;
    }
    return out;
}

std::string RightTrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

}  // namespace

struct TextRaster::Impl {
    // QR_FONT names another font file (testing, or a system without the default).
    std::string path = std::getenv("QR_FONT") && *std::getenv("QR_FONT") ? std::getenv("QR_FONT") : TextRaster::kDefaultFontPath;
    int face = 0;
    bool tried = false;
    bool ok = false;
    bool ttfInit = false;
    std::map<int, TTF_Font*> fonts;

    void CloseFonts() {
        for (auto& [size, f] : fonts) TTF_CloseFont(f);
        fonts.clear();
    }

    bool Load() {
        if (tried) return ok;
        tried = true;
        if (!ttfInit) {
            if (TTF_Init() != 0) {
                Log::Error(std::string("Text rendering is unavailable: TTF_Init failed: ") + TTF_GetError());
                return ok = false;
            }
            ttfInit = true;
        }
        // Open overwrites path with each candidate, so the wanted name is kept for the messages
        // and put back when nothing opens.
        const std::string wanted = path;
        std::string why;
        if (Open(wanted, why)) return ok;
        // Another font of the system rather than blank labels.
        for (const std::string& other : SystemFonts()) {
            std::string ignored;
            if (other == wanted || !Open(other, ignored)) continue;
            Log::Error("UI font \"" + wanted + "\" " + why + "; using \"" + other +
                       "\" instead (some characters may not show)");
            face = 0;
            return ok;
        }
        path = wanted;
        Log::Error("UI font \"" + wanted + "\" " + why + "; labels will be blank");
        return ok;
    }

    // Makes `file` the font if it can be read and opened; false (and why)
    // when it cannot. FreeType reads the file as it needs it: the font
    // (several MB for the CJK face) is never held in memory whole.
    bool Open(const std::string& file, std::string& why) {
        CloseFonts();
        path = file;
        // Opened at the end so that tellg gives the size: an empty file is turned down along with
        // a missing one.
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        if (!in || in.tellg() <= 0) {
            why = "cannot be read";
            return ok = false;
        }
        // Font returns nullptr while ok is false, so ok has to be set before the trial opening and
        // taken back on failure.
        ok = true;
        if (!Font(16)) {
            why = std::string("cannot be opened: ") + TTF_GetError();
            ok = false;
        }
        return ok;
    }

    // TrueType and OpenType files under the system font folder, in name order.
    static std::vector<std::string> SystemFonts() {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") out.push_back(it->path().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The returned pointer is good only until another size is asked for: a new size can close
    // every open font, this one included. Callers use it at once or, as Layout does, ask for no
    // other size meanwhile.
    TTF_Font* Font(int size) {
        if (!ok) return nullptr;
        size = std::clamp(size, 1, 512);
        auto it = fonts.find(size);
        if (it != fonts.end()) return it->second;
        if (fonts.size() >= kMaxOpenSizes) CloseFonts();
        TTF_Font* f = TTF_OpenFontIndex(path.c_str(), size, face);
        if (f) fonts[size] = f;
        return f;
    }
};

TextRaster& TextRaster::Instance() {
    static TextRaster raster;
    return raster;
}

TextRaster::TextRaster() : impl_(std::make_unique<Impl>()) {
    // Make sure the texture registry outlives this cache at exit: statics
    // are destroyed in reverse order of construction.
    Texture2D::Create(1, 1);
}

TextRaster::~TextRaster() {
    ClearCache();
    // Fonts have to be closed before TTF_Quit, which is owed only if TTF_Init succeeded.
    impl_->CloseFonts();
    if (impl_->ttfInit) TTF_Quit();
}

void TextRaster::SetFontPath(const std::string& path, int faceIndex) {
    // Cache keys hold only size and text, so lines drawn with the old font would otherwise be
    // served for the new one. Layouts already handed out keep their old lines, and the new file is
    // opened on the next Available.
    ClearCache();
    impl_->CloseFonts();
    impl_->path = path;
    impl_->face = faceIndex;
    impl_->tried = false;
    impl_->ok = false;
}

bool TextRaster::Available() { return impl_->Load(); }

bool TextRaster::HasGlyph(char32_t codepoint) {
    if (!Available()) return false;
    TTF_Font* f = impl_->Font(16);
    return f && TTF_GlyphIsProvided32(f, codepoint) != 0;
}

int TextRaster::MeasureWidth(const std::string& utf8, int pixelSize) {
    if (utf8.empty() || !Available()) return 0;
    TTF_Font* f = impl_->Font(pixelSize);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::shared_ptr<const TextLine> TextRaster::Line(const std::string& text, int pixelSize) {
    std::string key = std::to_string(pixelSize) + '\x1f' + text;
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.line;
    }

    auto line = std::make_shared<TextLine>();
    TTF_Font* f = impl_->Font(pixelSize);
    line->height = f ? TTF_FontHeight(f) : pixelSize;
    if (f && !text.empty()) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        // The loop below takes alpha from the top 8 bits of each pixel, which this format
        // guarantees.
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = c;
        }
        if (s && s->w > 0 && s->h > 0) {
            // Starting at 255 makes every pixel white, so the loop writes alpha alone.
            std::vector<uint8_t> rgba(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4, 255);
            SDL_LockSurface(s);
            for (int y = 0; y < s->h; ++y) {
                // Surfaces run top to bottom with padded rows; textures bottom to top.
                const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                    static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
                uint8_t* dst = rgba.data() + static_cast<size_t>(s->h - 1 - y) * static_cast<size_t>(s->w) * 4;
                for (int x = 0; x < s->w; ++x) dst[x * 4 + 3] = static_cast<uint8_t>(src[x] >> 24);
            }
            SDL_UnlockSurface(s);
            line->texture = Texture2D::Create(s->w, s->h, rgba.data());
            line->texture->name = "text:" + text;
            line->width = s->w;
            line->height = s->h;
        } else if (!s) {
            Log::Warning("Text line cannot be rendered: " + std::string(TTF_GetError()));
        }
        if (s) SDL_FreeSurface(s);
    }
    const size_t bytes = static_cast<size_t>(line->width) * static_cast<size_t>(line->height) * 4;
    // A line that failed to render is stored too, without a texture, so it is not tried and warned
    // about again on each layout.
    cache_[key] = Cached{line, ++useClock_, bytes};
    cacheBytes_ += bytes;
    // Trimming scans the whole cache, so it waits until the cache has grown by more than 1 MiB
    // since the last trim, unless there are more than 2048 entries.
    if (cacheBytes_ > bytesAtTrim_ + kUnusedBytes / 2 || cache_.size() > kCacheSoftLimit) TrimCache();
    return line;
}

void TextRaster::TrimCache() {
    // Called with the new line already held by its caller, so it counts as used.
    std::vector<decltype(cache_)::iterator> unused;
    size_t unusedBytes = 0;
    for (auto it = cache_.begin(); it != cache_.end(); ++it)
        if (it->second.line.use_count() == 1) {
            unused.push_back(it);
            unusedBytes += it->second.bytes;
        }
    const bool tooMany = cache_.size() > kCacheSoftLimit;
    if (unusedBytes > kUnusedBytes || tooMany) {
        std::sort(unused.begin(), unused.end(),
                  [](const auto& a, const auto& b) { return a->second.lastUse < b->second.lastUse; });
        for (auto it : unused) {
            // Going down to half of both limits leaves room before the next trim: 3 MiB of idle
            // lines are cut to 1 MiB or less. Held lines are not in the list, so the entry count
            // may stay above its target.
            if (unusedBytes <= kUnusedBytes / 2 && cache_.size() <= kCacheSoftLimit / 2) break;
            unusedBytes -= it->second.bytes;
            cacheBytes_ -= it->second.bytes;
            cache_.erase(it);
        }
    }
    bytesAtTrim_ = cacheBytes_;
}

TextLayout TextRaster::Layout(const std::string& utf8, int pixelSize, int wrapWidth, int spacing) {
    TextLayout out;
    if (!Available()) return out;
    TTF_Font* f = impl_->Font(pixelSize);
    if (!f) return out;
    out.lineSkip = TTF_FontLineSkip(f) + spacing;

    std::vector<std::string> lines;
    size_t start = 0;
    // The text after the last newline is a paragraph too, even an empty one: "" gives one line and
    // "a\n" gives two.
    while (true) {
        size_t nl = utf8.find('\n', start);
        std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        para.erase(std::remove(para.begin(), para.end(), '\r'), para.end());
        if (wrapWidth <= 0) {
            lines.push_back(para);
        } else {
            auto width = [&](const std::string& s) { return MeasureWidth(s, pixelSize); };
            std::string cur;
            auto flush = [&] {
                lines.push_back(RightTrim(cur));
                cur.clear();
            };
            // Stays false until a token fits, so blanks that open a paragraph are kept as an
            // indent.
            bool any = false;
            for (const Token& tok : Tokenise(para)) {
                if (tok.space && cur.empty() && any) continue;  // no leading blanks on wrapped lines
                // At wrapWidth 100, with "hello " 45 wide and "hello world" 105, the first line
                // becomes "hello" and "world" starts the next.
                if (width(cur + tok.text) <= wrapWidth) {
                    cur += tok.text;
                    any = true;
                    continue;
                }
                if (!cur.empty()) flush();
                if (tok.space) continue;
                if (width(tok.text) <= wrapWidth) {
                    cur = tok.text;
                    continue;
                }
                // A word wider than the line: break it between characters.
                size_t i = 0;
                while (i < tok.text.size()) {
                    size_t j = i;
                    NextCodepoint(tok.text, j);
                    std::string ch = tok.text.substr(i, j - i);
                    // The test for an empty cur puts at least one character on a line, even if it
                    // alone is wider than wrapWidth. What is left in cur stays open for the next
                    // token.
                    if (!cur.empty() && width(cur + ch) > wrapWidth) flush();
                    cur += ch;
                    i = j;
                }
            }
            lines.push_back(RightTrim(cur));
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }

    for (const std::string& l : lines) {
        auto line = Line(l, pixelSize);
        out.width = std::max(out.width, line->width);
        // The layout holds each line from here on, so a trim set off by a later line cannot drop
        // it.
        out.lines.push_back(std::move(line));
    }
    int n = static_cast<int>(out.lines.size());
    // The last line adds its own height and no skip: 3 lines with lineSkip 20 and font height 18
    // make 2 * 20 + 18 = 58.
    out.height = n > 0 ? (n - 1) * out.lineSkip + TTF_FontHeight(f) : 0;
    return out;
}

}  // namespace engine
