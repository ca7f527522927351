/*
 * Passes a tap notice from the backdrop to its parent object under the same name, keeping the
 * clicked object as payload; a payload of another type is forwarded as null.
 */
#include "ui/UI_BlackBottom.h"

#include "engine/core/SceneObject.h"

#include <any>

namespace orvane::indiegame {

UI_BlackBottom::UI_BlackBottom() {
    OnNotice("OnClickEventEntry", [this](const std::any& a) {
        const auto* obj = std::any_cast<engine::SceneObject*>(&a);
        OnClickEventEntry(obj ? *obj : nullptr);
    });
}

void UI_BlackBottom::OnClickEventEntry(engine::SceneObject* clickedObj) {
    engine::Transform* parent = GetTransform()->Parent();
    if (!parent) return;
    parent->Owner()->SendMessage("OnClickEventEntry", std::any(clickedObj));
}

}  // namespace orvane::indiegame
