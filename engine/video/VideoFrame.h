#pragma once
// Placing a decoded picture in a target texture.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Copies a picture of srcWidth x srcHeight pixels (4 bytes each, rows top
// to bottom, `srcStride` bytes apart, the 4th byte ignored) into an RGBA
// target of dstWidth x dstHeight with rows bottom to top, as Texture2D
// keeps them. The picture is centred; it is expected to be dstHeight tall
// already (fitted vertically), so sides that stick out are cropped and a
// narrower picture gets black bars. Every target pixel is opaque.
void ComposeFittedVertically(const uint8_t* src, int srcWidth, int srcHeight, size_t srcStride,
                             std::vector<uint8_t>& dst, int dstWidth, int dstHeight);

// Width of a picture of aspect `width / height` fitted to `targetHeight`.
int FittedWidth(int width, int height, int targetHeight);

}  // namespace engine
