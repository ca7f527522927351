#pragma once
// PNG reading and writing for textures and screenshots. Pixels are RGBA8
// with rows bottom to top (the engine's texture order); the PNG side is
// top to bottom as the format has it.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ImageRgba {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
};

// False (and `error` set) when the bytes are not a decodable image.
bool DecodePng(const std::vector<uint8_t>& bytes, ImageRgba& out, std::string& error);
// Encodes RGBA rows (bottom to top); with `opaque` the alpha channel is
// left out (an RGB PNG).
std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba, bool opaque);
// Writes the PNG, replacing an existing file; creates the folder. Logs an
// error and returns false on failure.
bool WritePngFile(const std::string& path, int width, int height, const uint8_t* rgba, bool opaque);

}  // namespace engine
