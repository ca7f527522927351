#pragma once
// RGBA8 textures. Rows run bottom to top. The active renderer backend
// uploads the pixels when drawn and again after SetPixels. Headless (the
// null backend) the pixels stay on the CPU. A GL backend drops the CPU copy
// of a texture that has been drawn unchanged for a while (ReleasePixels);
// Pixels() then reads the picture back from the backend first, so readers
// (screenshots of a texture, tests) see the same bytes as before. Main
// thread only.
#include "engine/render/DrawList2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// Where a released CPU copy comes back from: the backend that holds the
// uploaded picture. Installed by that backend while it exists.
class TexturePixelSource {
public:
    virtual ~TexturePixelSource() = default;
    // The picture at full size (Width() x Height() x 4 bytes), or false.
    virtual bool ReadBack(const Texture2D& texture, std::vector<uint8_t>& rgba) = 0;
};

class Texture2D {
public:
    static std::shared_ptr<Texture2D> Create(int width, int height, const uint8_t* rgba = nullptr);
    // From a .png resource ("UI/Joystick"); cached; nullptr when missing.
    static std::shared_ptr<Texture2D> Load(const std::string& resourcePath);
    // From PNG bytes; nullptr (and an error log) when they cannot be decoded.
    static std::shared_ptr<Texture2D> FromPng(const std::vector<uint8_t>& bytes, const std::string& nameForLog);
    ~Texture2D();

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The CPU copy (read back first when it was released).
    const std::vector<uint8_t>& Pixels() const;
    // Drops the CPU copy; only for a backend that holds the picture and
    // can read it back. The version does not change.
    void ReleasePixels();
    bool HasCpuPixels() const { return !released_; }
    static void SetPixelSource(TexturePixelSource* source);
    static TexturePixelSource* PixelSource();
    void SetPixels(const uint8_t* rgba, int width, int height);
    uint32_t Version() const { return version_; }  // bumps on every change
    TextureHandle Handle() const { return handle_; }
    static std::shared_ptr<Texture2D> FindByHandle(TextureHandle h);
    // Forgets what Load has read (tests that switch content roots).
    static void ClearLoadCache();
    std::string name;

private:
    Texture2D() = default;
    int width_ = 0, height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    mutable bool released_ = false;
    uint32_t version_ = 1;
    TextureHandle handle_;
};

}  // namespace engine
