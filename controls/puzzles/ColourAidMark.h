#pragma once
// ColourAidMark: a shape that tells apart items the game otherwise tells
// apart by a tint only (the levers' knobs: walls, boxes, slates). The
// item's controller puts it (AttachTo) on the template's always-active
// child "AidMark"; it shows that object's child "Shape" while the player's
// colour-blind aid is on and hides it while off, checked at each
// LateUpdate (so the option applies mid-level).
// Main thread only.
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace pellum::levelmaker {

class ColourAidMark : public engine::Component {
public:
    static constexpr const char* kMark = "AidMark";
    static constexpr const char* kShape = "Shape";
    // Adds (or finds) the mark on the descendant "AidMark" of `item`;
    // nullptr when the template has none.
    static ColourAidMark* AttachTo(engine::Transform* item);
    void LateUpdate() override;
    // Whether the shape is shown now.
    bool Shown() const;
};

}  // namespace pellum::levelmaker
