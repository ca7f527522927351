#pragma once
// UI_ChatBubbles: speech bubbles of story scenes. Each ShowText adds one
// bubble (a copy of the inactive label `chatTemplate`) at the target's
// local position; it grows from nothing while moving by (±125, ∓50) away
// from the screen edge over duration × 0.25 s, stays `duration` seconds
// and goes. The screen stays shown between bubbles; hiding it removes
// every bubble.
//
// Parameter: std::vector<std::any> of three — the text (std::string or
// const char*), the target (engine::Transform*) and the duration (float,
// seconds).
#include "ui/UIBase.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/widgets/Label.h"

#include <string>
#include <vector>

namespace orvane::indiegame {

class UI_ChatBubbles : public UIBase {
public:
    static constexpr float kGrowShare = 0.25f;

    engine::Ref<engine::Label> chatTemplate;
    std::vector<engine::Ref<engine::Label>> chatCache;

    static void ShowText(const std::string& text, engine::Transform* target, float duration);
    // Where a bubble moves from the target's local position: (125, -50),
    // with x negated right of the world origin and y negated below it.
    static engine::Vector3 BubbleOffset(engine::Vector3 targetWorld);

    void OnShow() override;
    void OnHide() override;
};

}  // namespace orvane::indiegame
