/*
 * Places the object sideways from the current screen size on each update, so a resize shows at the
 * next one.
 */
#include "ui/GirlUIPosUpdate.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace orvane::indiegame {

float GirlUIPosUpdate::LocalXFor(int width, int height) {
    float a = 0;
    // Integer division makes a step: 1999 x 1000 still counts as 1. 2400 x 1080 gives -480 * 61,
    // so x is about -340.5.
    if (height > 0 && width / height >= 2) a = static_cast<float>((static_cast<int>(height * 16.0 / 9.0) - width) * 61);
    return a / 465.f - 277.5f;
}

void GirlUIPosUpdate::Update() {
    const engine::Vector2 size = engine::Input::ScreenSize();
    engine::Transform* t = GetTransform();
    engine::Vector3 p = t->LocalPosition();
    p.x = LocalXFor(static_cast<int>(size.x), static_cast<int>(size.y));
    t->SetLocalPosition(p);
}

}  // namespace orvane::indiegame
