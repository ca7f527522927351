/*
 * Saves a captured frame to a binary file and loads it back. Save and Load handle the leading
 * magic bytes, then hand a Writer or Reader to Fields, which passes it each member in a fixed
 * order. Trivially copyable values travel as raw memory, strings and vectors as a 64-bit count
 * followed by their contents, and other structs go back through Fields. The first failure turns
 * `ok` false for good, so the callers can test it once at the end.
 */
#include "engine/render/DrawListExport.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>

namespace engine {
namespace {

// Load requires all eight bytes to match. Change them whenever a field list or a raw-copied struct
// changes, or older files would be read with the wrong layout.
constexpr char kMagic[8] = {'Q', 'R', 'D', 'L', 0, 0, 0, 1};

using X = DrawListExport;
// Writer and Reader call these for structs holding strings or vectors, and these call back into
// them for each member.
template <class IO> void Fields(IO& io, X::Program& p);
template <class IO> void Fields(IO& io, X::Buffer& b);
template <class IO> void Fields(IO& io, X::Texture& t);
template <class IO> void Fields(IO& io, X::Uniform& u);
template <class IO> void Fields(IO& io, X::Command& c);
template <class IO> void Fields(IO& io, X& x);

// Field-by-field binary form; both directions go through Fields() so they
// cannot drift apart.
struct Writer {
    std::FILE* f;
    bool ok = true;
    // Once `ok` is false nothing more is written. The zero test keeps an empty vector's data
    // pointer, which may be null, away from fwrite.
    void Raw(const void* p, size_t n) { ok = ok && (n == 0 || std::fwrite(p, 1, n, f) == n); }
    template <class T> void operator()(const T& v) {
        // Sampler, Target, Attrib and State take this path, padding included, so their in-memory
        // layout is part of the file format.
        if constexpr (std::is_trivially_copyable_v<T>) {
            Raw(&v, sizeof v);
        } else {
            // Fields takes a mutable reference because reading shares it; writing does not modify
            // the value.
            Fields(*this, const_cast<T&>(v));
        }
    }
    void operator()(const std::string& s) {
        (*this)(static_cast<uint64_t>(s.size()));
        Raw(s.data(), s.size());
    }
    template <class T> void operator()(const std::vector<T>& v) {
        (*this)(static_cast<uint64_t>(v.size()));
        if constexpr (std::is_trivially_copyable_v<T>) {
            // One block for the whole array: three floats become an 8-byte count and 12 bytes of
            // data.
            Raw(v.data(), v.size() * sizeof(T));
        } else {
            for (const T& e : v) (*this)(e);
        }
    }
};

struct Reader {
    std::FILE* f;
    bool ok = true;
    void Raw(void* p, size_t n) { ok = ok && (n == 0 || std::fread(p, 1, n, f) == n); }
    uint64_t Size(size_t elem) {
        uint64_t n = 0;
        Raw(&n, sizeof n);
        // No capture comes near a gigabyte: a larger count is damage.
        if (!ok || n * std::max<size_t>(elem, 1) > (1ull << 30)) ok = false;
        // Returning 0 after a failure makes the caller's resize leave an empty container, and the
        // later reads do nothing.
        return ok ? n : 0;
    }
    template <class T> void operator()(T& v) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            Raw(&v, sizeof v);
        } else {
            Fields(*this, v);
        }
    }
    void operator()(std::string& s) {
        s.resize(Size(1));
        Raw(s.data(), s.size());
    }
    template <class T> void operator()(std::vector<T>& v) {
        v.resize(Size(sizeof(T)));
        if constexpr (std::is_trivially_copyable_v<T>) {
            Raw(v.data(), v.size() * sizeof(T));
        } else {
            for (T& e : v) (*this)(e);
        }
    }
};

// The order of the io calls in these functions is the order in the file, so moving one changes the
// format.
template <class IO> void Fields(IO& io, X::Program& p) { io(p.vertex), io(p.fragment); }
template <class IO> void Fields(IO& io, X::Buffer& b) { io(b.bytes), io(b.streamed); }
template <class IO> void Fields(IO& io, X::Texture& t) {
    io(t.width), io(t.height), io(t.internalFormat), io(t.target), io(t.mipmapped), io(t.params), io(t.rgba);
}
template <class IO> void Fields(IO& io, X::Uniform& u) { io(u.name), io(u.type), io(u.count), io(u.f), io(u.i); }
template <class IO> void Fields(IO& io, X::Command& c) {
    io(c.clear), io(c.target), io(c.state), io(c.clearMask), io(c.clearColor), io(c.program), io(c.uniforms);
    io(c.textures), io(c.samplers), io(c.attribs), io(c.elementBuffer), io(c.mode), io(c.indexType), io(c.first);
    io(c.count), io(c.instances), io(c.indexOffset), io(c.indexed);
}
template <class IO> void Fields(IO& io, X& x) {
    io(x.width), io(x.height), io(x.complete), io(x.programs), io(x.buffers), io(x.textures), io(x.samplers);
    io(x.targets), io(x.commands);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

int DrawListExport::DrawCount() const {
    int n = 0;
    // A bool counts as 0 or 1, so each command that is not a clear adds one.
    for (const Command& c : commands) n += !c.clear;
    return n;
}

bool DrawListExport::Save(const std::string& path) const {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    Writer w{f.get()};
    w.Raw(kMagic, sizeof kMagic);
    Fields(w, const_cast<DrawListExport&>(*this));
    return w.ok;
}

std::optional<DrawListExport> DrawListExport::Load(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) return std::nullopt;
    Reader r{f.get()};
    char magic[sizeof kMagic];
    r.Raw(magic, sizeof magic);
    // `ok` is tested first because a short read leaves part of `magic` uninitialised.
    if (!r.ok || std::memcmp(magic, kMagic, sizeof magic) != 0) return std::nullopt;
    DrawListExport x;
    Fields(r, x);
    // A file that ends early or has a rejected count is dropped whole; no partly filled frame is
    // returned.
    if (!r.ok) return std::nullopt;
    return x;
}

}  // namespace engine
