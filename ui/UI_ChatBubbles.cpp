/*
 * Shows short-lived text bubbles, each a copy of a template label. ShowText packs its arguments
 * into the screen parameter; OnShow unpacks and checks them, then adds a bubble beside those still
 * up. A bubble grows while drifting away from its target and is then destroyed on its own timer,
 * while the screen stays shown. OnHide destroys the bubbles still in the list.
 */
#include "ui/UI_ChatBubbles.h"

#include "ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/widgets/UITweener.h"

#include <algorithm>
#include <any>

namespace orvane::indiegame {

void UI_ChatBubbles::ShowText(const std::string& text, engine::Transform* target, float duration) {
    // OnShow reads the values by position and type, so the order text, target, duration must be
    // kept.
    if (UIManager* ui = UIManager::Instance())
        ui->ShowUI("UI_ChatBubbles", std::any(std::vector<std::any>{std::any(text), std::any(target), std::any(duration)}));
}

// Shifts the bubble back towards the middle on both axes: a target at x 3, y -2 gives (-125, 50),
// while one at exactly 0, 0 keeps (125, -50).
engine::Vector3 UI_ChatBubbles::BubbleOffset(engine::Vector3 targetWorld) {
    engine::Vector3 offset{125, -50, 0};
    if (targetWorld.x > 0) offset.x = -125;
    if (targetWorld.y < 0) offset.y = 50;
    return offset;
}

void UI_ChatBubbles::OnShow() {
    UIBase::OnShow();
    const auto* values = std::any_cast<std::vector<std::any>>(&_parameterExtend);
    std::string text;
    engine::Transform* target = nullptr;
    float duration = 0;
    bool ok = values && values->size() == 3;
    if (ok) {
        const std::any& t = (*values)[0];
        // ShowText sends a std::string and a float; the const char* and double forms serve callers
        // that build the parameter themselves.
        if (const auto* s = std::any_cast<std::string>(&t)) text = *s;
        else if (const auto* c = std::any_cast<const char*>(&t)) text = *c ? *c : "";
        else ok = false;
        if (const auto* tr = std::any_cast<engine::Transform*>(&(*values)[1])) target = *tr;
        else ok = false;
        if (const auto* d = std::any_cast<float>(&(*values)[2])) duration = *d;
        else if (const auto* dd = std::any_cast<double>(&(*values)[2])) duration = static_cast<float>(*dd);
        else ok = false;
    }
    if (!ok || !target) {
        engine::Log::Error("UI_ChatBubbles: shown without text, target and duration");
        return;
    }
    if (!chatTemplate) return;

    // Bubbles already gone are dropped from the list.
    std::erase_if(chatCache, [](const engine::Ref<engine::Label>& l) { return !l; });

    engine::SceneObject* bubble = engine::SceneObject::Instantiate(chatTemplate->Owner(), GetTransform());
    if (!bubble) return;
    bubble->SetActive(true);
    engine::Transform* bt = bubble->GetTransform();
    bt->SetParent(GetTransform(), false);
    bt->SetLocalScale({0, 0, 0});
    // The target's local position is used as is, so its parent is assumed to share this screen's
    // coordinate space; the side is chosen from the world position.
    const engine::Vector3 start = target->LocalPosition();
    bt->SetLocalPosition(start);
    auto* label = bubble->GetComponent<engine::Label>();
    if (label) {
        label->SetText(text);
        chatCache.emplace_back(label);
    }

    const float grow = duration * kGrowShare;
    const engine::Vector3 offset = BubbleOffset(target->Position());
    engine::UITweenPosition::Begin(bubble, grow, start + offset);
    engine::UITweenScale* scale = engine::UITweenScale::Begin(bubble, grow, {1, 1, 1});
    engine::Ref<engine::SceneObject> ref(bubble);
    // Both branches give a life of grow + duration: the callback starts counting the duration once
    // the growth has finished, the other adds the two up front.
    if (scale) {
        scale->AddOnFinished([ref, duration] {
            if (ref) engine::SceneObject::Destroy(ref.Get(), duration);
        });
    } else {
        engine::SceneObject::Destroy(bubble, grow + duration);
    }
}

void UI_ChatBubbles::OnHide() {
    UIBase::OnHide();
    // Bubbles whose timer has already destroyed them read null here and are skipped.
    for (auto& l : chatCache)
        if (l) engine::SceneObject::Destroy(l->Owner());
    chatCache.clear();
}

}  // namespace orvane::indiegame
