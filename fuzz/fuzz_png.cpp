// Texture reader (PNG): any bytes give an image or an error without a
// crash, and an image that is read has all its pixels (width x height x 4
// bytes, as the renderer uploads them).
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/render/ImageFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    engine::ImageRgba image;
    std::string error;
    if (!engine::DecodePng(bytes, image, error)) {
        fuzzing::Check(!error.empty(), "a refused image without a reason");
        return 0;
    }
    fuzzing::Check(image.width > 0 && image.height > 0 &&
                       image.pixels.size() == static_cast<size_t>(image.width) * image.height * 4,
                   "an image without all its pixels");
    return 0;
}
