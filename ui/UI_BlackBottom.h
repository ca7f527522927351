#pragma once
// The translucent backdrop a screen can put behind itself (UIBase with
// useBlackBottom): template "UI/UI_BlackBottom", a panel on its root and a
// full-screen sprite `backSprite` that catches taps. A tap on the backdrop
// is forwarded to the parent object's "OnClickEventEntry" receivers, so the
// screen can react to a tap outside its own panel.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/widgets/Sprite.h"

namespace orvane::indiegame {

class UI_BlackBottom : public engine::Component {
public:
    engine::Ref<engine::Sprite> backSprite;

    UI_BlackBottom();
    void OnClickEventEntry(engine::SceneObject* clickedObj);
};

}  // namespace orvane::indiegame
