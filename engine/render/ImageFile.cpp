/*
 * Converts between PNG bytes and RGBA8 pixels, turning the row order over in both directions.
 * Decoding checks the chunk lengths first and only then hands the bytes to stb. Encoding collects
 * stb's output in memory, and the file writer touches the disk only once that has produced
 * something; screenshots take this path too.
 */
#include "engine/render/ImageFile.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

// Static copies so that another module embedding stb cannot clash with us.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
// stb sizes its buffers from the chunk lengths a file claims: a damaged
// length of 2 GB would be allocated before the data runs out. Every chunk
// must lie within the file.
bool PngChunksFit(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return true;  // stb says what it is
    // The walk starts behind the 8-byte signature. An IHDR chunk with 13 data bytes takes 13 + 12
    // = 25, so the next chunk is read at 33.
    size_t at = 8;
    while (at + 8 <= bytes.size()) {
        const uint64_t length = (uint64_t(bytes[at]) << 24) | (uint64_t(bytes[at + 1]) << 16) |
                                (uint64_t(bytes[at + 2]) << 8) | uint64_t(bytes[at + 3]);
        // The subtraction cannot wrap, because the loop condition keeps `at` within the size, and
        // the 64-bit length has room for the added 12.
        if (length + 12 > bytes.size() - at) return false;  // length, type, data, CRC
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return true;
}
}  // namespace

bool DecodePng(const std::vector<uint8_t>& bytes, ImageRgba& out, std::string& error) {
    // The upper limit is the largest int, since stb takes the length as an int.
    if (bytes.empty() || bytes.size() > 0x7fffffff) {
        error = "no image data";
        return false;
    }
    if (!PngChunksFit(bytes)) {
        error = "damaged PNG: a chunk runs past the end of the file";
        return false;
    }
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb expand grey or RGB pictures to RGBA, whatever count it
    // reports in n.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        // stb leaves the reason empty for some damaged files.
        error = why && *why ? why : "cannot decode";
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    // The top row from stb lands last: with h = 3, source rows 0, 1, 2 go to rows 2, 1, 0.
    for (int y = 0; y < h; ++y) std::memcpy(&out.pixels[(h - 1 - y) * row], data + y * row, row);
    stbi_image_free(data);
    return true;
}

namespace {
void AppendBytes(void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}
}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba, bool opaque) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || !rgba) return out;
    const int comp = opaque ? 3 : 4;
    std::vector<uint8_t> flipped(static_cast<size_t>(width) * height * comp);
    for (int y = 0; y < height; ++y) {
        // The source step is 4 bytes a pixel even when only 3 are kept, so `comp` must not be used
        // on this side.
        const uint8_t* src = rgba + static_cast<size_t>(height - 1 - y) * width * 4;
        uint8_t* dst = &flipped[static_cast<size_t>(y) * width * comp];
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < comp; ++c) dst[x * comp + c] = src[x * 4 + c];
    }
    stbi_write_png_to_func(AppendBytes, &out, width, height, comp, flipped.data(), width * comp);
    return out;
}

bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgba, bool opaque) {
    // Encoding comes before any change on disk, so a failure here leaves an existing file as it
    // was.
    std::vector<uint8_t> png = EncodePng(width, height, rgba, opaque);
    if (png.empty()) {
        Log::Error("Cannot encode the picture for " + path);
        return false;
    }
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::filesystem::remove(p, ec);
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    if (!f || !f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
        Log::Error("Cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine

#include "engine/render/Screenshot.h"

namespace engine {
bool Screenshot::WritePng(const Texture2D& texture, const std::string& path) {
    // Written as opaque, so alpha values in the texture cannot make the picture see-through.
    return WritePngFile(path, texture.Width(), texture.Height(), texture.Pixels().data(), true);
}
}  // namespace engine
