#pragma once
// Off-screen colour + depth targets: cameras render into them, image
// effects read and write them. The GPU side is made by the active backend
// when first used; under the null backend they keep their size only.
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>

namespace engine {

class RenderTexture {
public:
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    // A pooled target of that size for the rest of this frame's effects;
    // give it back with ReleaseTemporary (unreleased ones are reclaimed at
    // the end of the frame).
    static RenderTexture* GetTemporary(int width, int height);
    static void ReleaseTemporary(RenderTexture* rt);
    ~RenderTexture();

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Bilinear (default) or nearest sampling when read by a material.
    bool bilinear = true;
    // The picture as RGBA rows bottom to top (black under the null backend).
    std::shared_ptr<Texture2D> ReadPixels() const;

    uint32_t nativeId = 0;  // backend's handle; 0 = not yet made
    RenderTexture(int width, int height);

private:
    int width_, height_;
};

}  // namespace engine
