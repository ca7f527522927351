#pragma once
// A video file decoded by libmpv's software renderer into memory. Frames
// arrive on mpv's threads; Step hands them over on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    // Starts playing `file`; nullptr (with an error line) when mpv cannot
    // be set up. A file mpv cannot play is reported by Step as failed.
    static std::unique_ptr<VideoDecoder> Open(const std::string& file, bool loop);

    struct Result {
        bool newFrame = false;  // `rgba` holds a new picture
        bool ended = false;     // reached the end (never while looping)
        bool failed = false;
    };
    // Renders the latest picture, when there is a new one, fitted vertically
    // into targetWidth x targetHeight (0 = the video's own size); `width`
    // and `height` receive the size used. Rows bottom to top.
    virtual Result Step(int targetWidth, int targetHeight, std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace engine
