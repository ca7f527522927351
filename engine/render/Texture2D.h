#pragma once
// RGBA8 textures. Pixels are kept on the CPU (so headless runs and tests
// can read them); the active renderer backend uploads them when drawn and
// again after SetPixels. Rows run bottom to top.
#include "engine/render/DrawList2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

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
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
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
    std::vector<uint8_t> pixels_;
    uint32_t version_ = 1;
    TextureHandle handle_;
};

}  // namespace engine
