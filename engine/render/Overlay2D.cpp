/*
 * Hands every caller the same overlay draw list, created on first use.
 */
#include "engine/render/Overlay2D.h"

namespace engine {

DrawList2D& Overlay2D::List() {
    static DrawList2D list;
    return list;
}

}  // namespace engine
