#pragma once
// MirrorScript: the mirror reflection settings of a mirror surface, read by
// the content; it has no behaviour of its own.
// FramesPerSecond: a frame-rate meter. Each frame adds 1 / real frame time
// to accum and counts a frame; every updateInterval real seconds `fps`
// becomes the average rounded to an integer (as text) and the count restarts. Real frame
// time keeps the meter right while the game time is frozen (time scale 0).
//
// Template forms:
//   {"type": "orvane.indiegame.MirrorScript", "TextureSize": 512}
//   {"type": "orvane.indiegame.FramesPerSecond", "updateInterval": 1}
#include "engine/core/Component.h"

#include <string>

namespace orvane::indiegame {

class MirrorScript : public engine::Component {
public:
    int MaximumPerPixelLights = 2;
    int TextureSize = 768;
    float ClipPlaneOffset = 0.07f;
    float FarClipPlane = 1000;
    int ReflectLayers = -1;  // layer mask: all layers
    bool AddFlareLayer = false;
    bool NormalIsForward = true;
    float AspectRatio = 0;
    bool MirrorRecursion = false;
};

class FramesPerSecond : public engine::Component {
public:
    static constexpr const char* DemoMark = "Demo";

    float updateInterval = 1;
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    std::string fps;
    int frameRates = 60;

    void Start() override { timeleft = updateInterval; }
    void Update() override;
};

}  // namespace orvane::indiegame
