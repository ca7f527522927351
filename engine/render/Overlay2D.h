#pragma once
// The frame's screen-space overlay. The widget layer fills it after late
// update; the renderer draws it after the 3D scene (and its image effects)
// and then clears it. Main thread only.
#include "engine/render/DrawList2D.h"

namespace engine {

class Overlay2D {
public:
    static DrawList2D& List();
};

}  // namespace engine
