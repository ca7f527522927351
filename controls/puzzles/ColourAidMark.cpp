/*
 * Shows or hides a marker shape on an item to follow the colour-blind aid option: AttachTo puts
 * the component on the item's mark child, and LateUpdate then polls the option each frame.
 */
#include "controls/puzzles/ColourAidMark.h"

#include "controls/puzzles/ColorBoxPattern.h"

#include "framework/Helper.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace pellum::levelmaker {

namespace {
engine::SceneObject* ShapeOf(const engine::Transform* t) {
    for (int i = 0; i < t->ChildCount(); ++i)
        if (engine::Transform* c = t->GetChild(i); c->Owner()->Name() == ColourAidMark::kShape) return c->Owner();
    return nullptr;
}
}  // namespace

// Calling it again for the same item returns the component already there. A null item or one
// without the mark child gives null.
ColourAidMark* ColourAidMark::AttachTo(engine::Transform* item) {
    engine::Transform* t = item ? pellum::common::Helper::FindChildByName(item, kMark) : nullptr;
    if (!t) return nullptr;
    auto* mark = t->Owner()->GetComponent<ColourAidMark>();
    return mark ? mark : t->Owner()->AddComponent<ColourAidMark>();
}

void ColourAidMark::LateUpdate() {
    engine::SceneObject* shape = ShapeOf(GetTransform());
    if (!shape) return;
    const bool wanted = ColorBoxPattern::Wanted();
    // Compared first, so SetActive is called only on a change.
    if (shape->ActiveSelf() != wanted) shape->SetActive(wanted);
}

bool ColourAidMark::Shown() const {
    const engine::SceneObject* shape = ShapeOf(GetTransform());
    return shape && shape->ActiveSelf();
}

}  // namespace pellum::levelmaker
