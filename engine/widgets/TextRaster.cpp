#include "engine/widgets/TextRaster.h"

#include "engine/core/Log.h"
#include "engine/core/WorkQueue.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdlib>
#include <filesystem>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace engine {

// One line's pixels, white with the glyphs' coverage as alpha, bottom row
// first; none for an empty line. `error` says why a line has none.
struct TextLinePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
};

namespace {

constexpr size_t kMaxOpenSizes = 12;

// Decodes one UTF-8 sequence at `i`; bad bytes read as U+FFFD, one byte each.
char32_t NextCodepoint(const std::string& s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
        auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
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

// SDL2_ttf opens every font on one FreeType library, whose face opening and
// closing must not run on two threads at once: both font sets take this
// lock around them. A font once open is used by its own set's thread only.
std::mutex& FaceMutex() {
    static std::mutex m;
    return m;
}

// The open sizes of one font file.
struct FontSet {
    std::string path;
    int face = 0;
    std::map<int, TTF_Font*> fonts;

    FontSet() = default;
    FontSet(std::string p, int f) : path(std::move(p)), face(f) {}
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;
    ~FontSet() { Close(); }

    void Close() {
        std::lock_guard lock(FaceMutex());
        for (auto& [size, f] : fonts) TTF_CloseFont(f);
        fonts.clear();
    }

    TTF_Font* Get(int size) {
        size = std::clamp(size, 1, 512);
        auto it = fonts.find(size);
        if (it != fonts.end()) return it->second;
        if (fonts.size() >= kMaxOpenSizes) Close();
        TTF_Font* f = nullptr;
        {
            std::lock_guard lock(FaceMutex());
            f = TTF_OpenFontIndex(path.c_str(), size, face);
        }
        if (f) fonts[size] = f;
        return f;
    }
};

int Measure(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Line breaking (see the header) with the widths of `f`.
std::vector<std::string> BreakLines(const std::string& utf8, int wrapWidth, TTF_Font* f) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        para.erase(std::remove(para.begin(), para.end(), '\r'), para.end());
        if (wrapWidth <= 0) {
            lines.push_back(para);
        } else {
            auto width = [&](const std::string& s) { return Measure(f, s); };
            std::string cur;
            auto flush = [&] {
                lines.push_back(RightTrim(cur));
                cur.clear();
            };
            bool any = false;
            for (const Token& tok : Tokenise(para)) {
                if (tok.space && cur.empty() && any) continue;  // no leading blanks on wrapped lines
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
    return lines;
}

TextLinePixels Rasterise(TTF_Font* f, const std::string& text) {
    TextLinePixels out;
    out.height = TTF_FontHeight(f);
    if (text.empty()) return out;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = c;
    }
    if (s && s->w > 0 && s->h > 0) {
        out.rgba.assign(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4, 255);
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            // Surfaces run top to bottom with padded rows; textures bottom to top.
            const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                                static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
            uint8_t* dst = out.rgba.data() + static_cast<size_t>(s->h - 1 - y) * static_cast<size_t>(s->w) * 4;
            for (int x = 0; x < s->w; ++x) dst[x * 4 + 3] = static_cast<uint8_t>(src[x] >> 24);
        }
        SDL_UnlockSurface(s);
        out.width = s->w;
        out.height = s->h;
    } else if (!s) {
        out.error = TTF_GetError();
    }
    if (s) SDL_FreeSurface(s);
    return out;
}

std::string LineKey(int pixelSize, const std::string& text) { return std::to_string(pixelSize) + '\x1f' + text; }

std::string LayoutKey(int pixelSize, int wrapWidth, const std::string& text) {
    return std::to_string(pixelSize) + '\x1f' + std::to_string(wrapWidth) + '\x1f' + text;
}

}  // namespace

// A text laid out and rasterised on the background thread.
struct TextRaster::Prepared {
    bool ok = false;  // false: the font did not open at that size (the main thread then does it all)
    int lineSkip = 0;
    int fontHeight = 0;
    std::vector<std::string> lines;
    std::vector<TextLinePixels> pixels;
};

// The background thread's own fonts; one job uses them at a time (a job
// the main thread takes before the worker began it runs there, so the
// lock is still needed).
struct TextRaster::Background {
    std::mutex mutex;
    FontSet fonts;
    Background(const std::string& path, int face) : fonts(path, face) {}

    Prepared Prepare(const std::string& utf8, int pixelSize, int wrapWidth) {
        std::lock_guard lock(mutex);
        Prepared out;
        TTF_Font* f = fonts.Get(pixelSize);
        if (!f) return out;
        out.ok = true;
        out.lineSkip = TTF_FontLineSkip(f);
        out.fontHeight = TTF_FontHeight(f);
        out.lines = BreakLines(utf8, wrapWidth, f);
        for (const std::string& l : out.lines) out.pixels.push_back(Rasterise(f, l));
        return out;
    }
};

struct TextRaster::Impl {
    // QR_FONT names another font file (testing, or a system without the default).
    std::string path = std::getenv("QR_FONT") && *std::getenv("QR_FONT") ? std::getenv("QR_FONT") : TextRaster::kDefaultFontPath;
    int face = 0;
    bool tried = false;
    bool ok = false;
    bool ttfInit = false;
    FontSet fonts;

    void CloseFonts() { fonts.Close(); }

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
            fonts.face = 0;
            return ok;
        }
        path = wanted;
        fonts.path = wanted;
        Log::Error("UI font \"" + wanted + "\" " + why + "; labels will be blank");
        return ok;
    }

    // Makes `file` the font if it can be read and opened; false (and why)
    // when it cannot. FreeType reads the file as it needs it: the font
    // (several MB for the CJK face) is never held in memory whole.
    bool Open(const std::string& file, std::string& why) {
        CloseFonts();
        path = file;
        fonts.path = file;
        fonts.face = face;
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        if (!in || in.tellg() <= 0) {
            why = "cannot be read";
            return ok = false;
        }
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

    TTF_Font* Font(int size) { return ok ? fonts.Get(size) : nullptr; }
};

TextRaster& TextRaster::Instance() {
    static TextRaster raster;
    return raster;
}

TextRaster::TextRaster() : impl_(std::make_unique<Impl>()) {
    // Make sure the texture registry and the work queue outlive this cache
    // at exit: statics are destroyed in reverse order of construction.
    Texture2D::Create(1, 1);
    WorkQueue::Shared();
}

TextRaster::~TextRaster() {
    DropPrepared();
    ClearCache();
    impl_->CloseFonts();
    if (impl_->ttfInit) TTF_Quit();
}

void TextRaster::DropPrepared() {
    for (auto& [key, task] : prepared_) WorkQueue::Shared().Drop(*task);
    prepared_.clear();
    background_.reset();
}

void TextRaster::SetFontPath(const std::string& path, int faceIndex) {
    DropPrepared();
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
    return f ? Measure(f, utf8) : 0;
}

void TextRaster::Prepare(const std::string& utf8, int pixelSize, int wrapWidth) {
    if (utf8.empty() || !Available()) return;
    wrapWidth = std::max(wrapWidth, 0);
    std::string key = LayoutKey(pixelSize, wrapWidth, utf8);
    if (prepared_.count(key)) return;
    if (wrapWidth == 0) {
        // Lines drawn before need nothing more.
        bool all = true;
        for (const std::string& l : BreakLines(utf8, 0, nullptr)) all = all && cache_.count(LineKey(pixelSize, l));
        if (all) return;
    }
    if (!background_) background_ = std::make_shared<Background>(impl_->path, impl_->face);
    std::shared_ptr<Background> bg = background_;
    prepared_.emplace(std::move(key), WorkQueue::Shared().Post<Prepared>([bg, utf8, pixelSize, wrapWidth] {
        return bg->Prepare(utf8, pixelSize, wrapWidth);
    }));
}

std::shared_ptr<const TextLine> TextRaster::Line(const std::string& text, int pixelSize) {
    std::string key = LineKey(pixelSize, text);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUse = ++useClock_;
        return it->second.line;
    }
    TTF_Font* f = impl_->Font(pixelSize);
    TextLinePixels pixels;
    if (f)
        pixels = Rasterise(f, text);
    else
        pixels.height = pixelSize;
    return Keep(std::move(key), text, pixels);
}

std::shared_ptr<const TextLine> TextRaster::Keep(std::string key, const std::string& text, const TextLinePixels& pixels) {
    auto line = std::make_shared<TextLine>();
    line->width = pixels.width;
    line->height = pixels.height;
    if (!pixels.rgba.empty()) {
        line->texture = Texture2D::Create(pixels.width, pixels.height, pixels.rgba.data());
        line->texture->name = "text:" + text;
    } else if (!pixels.error.empty()) {
        Log::Warning("Text line cannot be rendered: " + pixels.error);
    }
    const size_t bytes = static_cast<size_t>(line->width) * static_cast<size_t>(line->height) * 4;
    cache_[std::move(key)] = Cached{line, ++useClock_, bytes};
    cacheBytes_ += bytes;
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
    if (auto it = prepared_.find(LayoutKey(pixelSize, std::max(wrapWidth, 0), utf8)); it != prepared_.end()) {
        std::shared_ptr<WorkQueue::Task<Prepared>> task = std::move(it->second);
        prepared_.erase(it);
        Prepared p = WorkQueue::Shared().Take(*task);
        // A font that failed there is tried here, where a failure is reported.
        if (p.ok) {
            out.lineSkip = p.lineSkip + spacing;
            for (size_t i = 0; i < p.lines.size(); ++i) {
                std::string key = LineKey(pixelSize, p.lines[i]);
                std::shared_ptr<const TextLine> line;
                if (auto c = cache_.find(key); c != cache_.end()) {
                    c->second.lastUse = ++useClock_;
                    line = c->second.line;
                } else {
                    line = Keep(std::move(key), p.lines[i], p.pixels[i]);
                }
                out.width = std::max(out.width, line->width);
                out.lines.push_back(std::move(line));
            }
            int n = static_cast<int>(out.lines.size());
            out.height = n > 0 ? (n - 1) * out.lineSkip + p.fontHeight : 0;
            return out;
        }
    }
    TTF_Font* f = impl_->Font(pixelSize);
    if (!f) return out;
    out.lineSkip = TTF_FontLineSkip(f) + spacing;
    for (const std::string& l : BreakLines(utf8, wrapWidth, f)) {
        auto line = Line(l, pixelSize);
        out.width = std::max(out.width, line->width);
        out.lines.push_back(std::move(line));
    }
    int n = static_cast<int>(out.lines.size());
    out.height = n > 0 ? (n - 1) * out.lineSkip + TTF_FontHeight(f) : 0;
    return out;
}

}  // namespace engine
