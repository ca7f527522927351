/*
 * Creates RGBA textures, gives them ids and keeps their CPU pixels, which can be dropped and
 * fetched again from the backend. Create, which FromPng uses and Load through it, enters the
 * texture in one registry shared by the whole program. The registry's handle map holds weak
 * pointers and so keeps no texture alive, while the path map behind Load holds strong ones. The
 * registry has no lock.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/resources/Resources.h"

#include <cstring>
#include <unordered_map>

namespace engine {

namespace {
struct TextureRegistry {
    uint32_t nextId = 1;
    TexturePixelSource* pixelSource = nullptr;
    std::unordered_map<uint32_t, std::weak_ptr<Texture2D>> byHandle;
    std::unordered_map<std::string, std::shared_ptr<Texture2D>> byPath;
};
TextureRegistry& Registry() {
    static TextureRegistry r;
    return r;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, const uint8_t* rgba) {
    std::shared_ptr<Texture2D> t(new Texture2D());
    t->handle_.id = Registry().nextId++;
    t->SetPixels(rgba, width, height);
    // SetPixels has just raised the version to 2; a new texture starts at 1.
    t->version_ = 1;
    Registry().byHandle[t->handle_.id] = t;
    return t;
}

Texture2D::~Texture2D() {
    auto& r = Registry();
    auto it = r.byHandle.find(handle_.id);
    // When the destructor runs the last shared_ptr is gone, so the entry's weak pointer has
    // expired.
    if (it != r.byHandle.end() && it->second.expired()) r.byHandle.erase(it);
}

void Texture2D::SetPixels(const uint8_t* rgba, int width, int height) {
    // The product is taken in 64 bits, so large sides cannot overflow int. The limit is 67,108,864
    // pixels: 8192 x 8192 passes, while 8193 x 8192 is refused and leaves a 0 x 0 texture with a
    // raised version.
    if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > (1 << 26)) {
        Log::Error("Texture \"" + name + "\": size " + std::to_string(width) + "x" + std::to_string(height) +
                   " refused");
        width = height = 0;
        rgba = nullptr;
    }
    width_ = width;
    height_ = height;
    released_ = false;
    pixels_.assign(static_cast<size_t>(width) * height * 4, 255);
    if (rgba && !pixels_.empty()) std::memcpy(pixels_.data(), rgba, pixels_.size());
    ++version_;
}

const std::vector<uint8_t>& Texture2D::Pixels() const {
    if (!released_) return pixels_;
    // Cleared before ReadBack, so a call to Pixels from inside it returns pixels_ instead of
    // recursing.
    released_ = false;
    const size_t bytes = static_cast<size_t>(width_) * height_ * 4;
    TexturePixelSource* source = Registry().pixelSource;
    if (!source || !source->ReadBack(*this, pixels_) || pixels_.size() != bytes) {
        Log::Error("Texture \"" + name + "\": its picture could not be read back; it reads as white");
        pixels_.assign(bytes, 255);
    }
    return pixels_;
}

void Texture2D::ReleasePixels() {
    if (released_ || pixels_.empty() || !Registry().pixelSource) return;
    released_ = true;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
}

void Texture2D::SetPixelSource(TexturePixelSource* source) { Registry().pixelSource = source; }
TexturePixelSource* Texture2D::PixelSource() { return Registry().pixelSource; }

std::shared_ptr<Texture2D> Texture2D::FindByHandle(TextureHandle h) {
    auto& r = Registry();
    auto it = r.byHandle.find(h.id);
    return it == r.byHandle.end() ? nullptr : it->second.lock();
}

std::shared_ptr<Texture2D> Texture2D::FromPng(const std::vector<uint8_t>& bytes, const std::string& nameForLog) {
    ImageRgba img;
    std::string error;
    if (!DecodePng(bytes, img, error)) {
        Log::Error("Texture \"" + nameForLog + "\" cannot be decoded: " + error);
        return nullptr;
    }
    auto t = Create(img.width, img.height, img.pixels.data());
    t->name = nameForLog;
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& resourcePath) {
    auto& r = Registry();
    if (auto it = r.byPath.find(resourcePath); it != r.byPath.end()) return it->second;
    std::shared_ptr<Texture2D> t;
    if (auto bytes = Resources::LoadBytes(resourcePath, {".png"})) {
        t = FromPng(*bytes, resourcePath);
    }
    // Misses are remembered too, so a missing texture costs one lookup.
    r.byPath[resourcePath] = t;
    return t;
}

}  // namespace engine

namespace engine {
// Drops the cache's strong references and the remembered misses. A texture still held elsewhere
// lives on, and the next Load of its path makes a second one with a new handle.
void Texture2D::ClearLoadCache() { Registry().byPath.clear(); }
}  // namespace engine
