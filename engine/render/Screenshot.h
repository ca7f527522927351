#pragma once
// Screenshots of the finished frame.
//   Screenshot::Request("out/shot.png");     // written at this frame's end
//   // in a routine: co_await EndOfFrame(); auto tex = Screenshot::Capture();
// Capture reads what the frame has drawn so far (after the render step: the
// whole frame); under the null backend it is black. PNGs replace an
// existing file; failures are logged.
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace engine {

class Screenshot {
public:
    // The picture is written after the current frame's render step (or the
    // next frame's, when asked after it).
    static void Request(const std::string& path);
    static bool Pending();
    // The screen as RGBA (alpha 255), rows bottom to top, at screen size.
    static std::shared_ptr<Texture2D> Capture();
    // Writes a texture as an RGB PNG; false (logged) on failure.
    static bool WritePng(const Texture2D& texture, const std::string& path);
    // Requests already written (EndOfFrame of the render system calls it).
    static void WritePending();
};

}  // namespace engine
