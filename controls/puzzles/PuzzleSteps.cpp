/*
 * Supplies the small steps from which the puzzle controllers build their behaviour: finding switch
 * targets in the level, showing hints and screens, playing sounds, moving the camera and reading
 * numbers from level text. Nothing is remembered here between calls; state lives in the managers
 * that are looked up each time or in the objects and tweens handed back to the caller. A camera
 * flight is put together from CreateCamTarget, CameraFollow and FlyTo, in that order. Most helpers
 * do nothing, or return an empty value, when the object or manager they need is absent.
 */
#include "controls/puzzles/PuzzleSteps.h"

#include "controls/puzzles/TourPace.h"

#include "characters/PlayerBehaviour.h"
#include "characters/camera/FollowCamera_Overlook.h"

#include "assets/AudioAssetManager.h"
#include "assets/PlayerAssetManager.h"
#include "assets/SoundType.h"
#include "framework/Helper.h"
#include "framework/UIEventType.h"
#include "game/GameSetting.h"
#include "game/RuntimeGlobalValue_C.h"
#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"
#include "levelmaker/ScenceInteractObjectManager.h"
#include "ui/UIManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TextNumber.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace pellum::levelmaker::puzzles {

using orvane::indiegame::AudioAssetManager;
using orvane::indiegame::GameSetting;
using orvane::indiegame::ISwitchControl;
using orvane::indiegame::SoundType;

// The raw interface pointer is paired with a Ref to the component that implements it, because the
// interface pointer alone could not tell when its object has died. A null object, or one without a
// live switch control, gives an empty target.
SwitchTarget SwitchControlOf(engine::SceneObject* object) {
    if (!object) return {};
    for (const auto& c : object->Components()) {
        // A component destroyed this frame is still listed: skip it, so a
        // wall that swapped its controller is seen through the new one.
        if (!c->IsAlive() || c->IsDestroying()) continue;
        if (auto* s = dynamic_cast<ISwitchControl*>(c.get())) return {engine::Ref<engine::Component>(c.get()), s};
    }
    return {};
}

// The queue follows the items in the level, not the order of `ids`: for ids "3","1" and a level
// holding 1 before 3, the result is 1, 3. A repeated id adds its item once, while two items
// sharing an id both get in. Unmatched ids are dropped silently, so callers must check for an
// empty queue.
SwitchQueue GetSwitchControls(const std::vector<std::string>& ids, const std::vector<InteractItemType>& types) {
    SwitchQueue queue;
    auto* manager = ScenceInteractObjectManager::Instance();
    if (!manager || types.empty()) return queue;
    for (ScenceInteractItem* item : manager->GetItemsByType(types)) {
        SwitchTarget t = SwitchControlOf(item->Owner());
        if (!t.control) {
            engine::Log::Error(Tag(item) + ": the item has no switch control");
            continue;
        }
        if (std::find(ids.begin(), ids.end(), t.control->Id()) != ids.end()) queue.push_back(t);
    }
    return queue;
}

void HideAButton(bool hide) { orvane::indiegame::UIManager::Event.Notify(pellum::common::UIEventType::Hide_A_Button, hide); }

void ShowMainUI() {
    if (auto* ui = orvane::indiegame::UIManager::Instance()) ui->ShowUI("UI_Main");
}

void CloseMainUI() {
    if (auto* ui = orvane::indiegame::UIManager::Existing()) ui->CloseUI("UI_Main");
}

void PlayEffect(const std::string& name) {
    if (auto* audio = AudioAssetManager::Instance()) audio->Play(SoundType::GetEffect(name), false, 0);
}

void PlayEffectLoop(const std::string& name) {
    if (auto* audio = AudioAssetManager::Instance()) audio->CheckPlay(SoundType::GetEffect(name), true, INT_MAX);
}

void StopEffect(const std::string& name) {
    if (auto* audio = AudioAssetManager::Instance()) audio->Stop(name);
}

void FaceHint(engine::Transform* hint) {
    if (hint) hint->SetEulerAngles({-45, -90, 0});
}

engine::Tween BobHint(engine::Transform* hint) {
    if (!hint) return {};
    const GameSetting& s = GameSetting::Instance();
    // The top of the bob is fixed from the height at the time of the call, so the hint should be
    // at rest then: a hint at y 1 swings between 1 and 1.4. The two yoyo loops are the way up and
    // the way down, each lasting half of floatAJumpTime.
    engine::Tween t = engine::Tweens::LocalMoveY(hint, hint->LocalPosition().y + 0.4f, s.floatAJumpTime * 0.5f)
                          .SetEase(engine::Ease::Linear)
                          .SetDelay(s.floatAJumpInterval)
                          .SetLoops(2, engine::LoopType::Yoyo);
    // Restarting from the completion callback keeps the tween (and every
    // handle to it) alive: up, down, a pause, up again.
    t.OnComplete([id = t.Id()] { engine::Tween(id).Restart(true); });
    return t;
}

orvane::indiegame::PlayerBehaviour* LocalPlayer() {
    auto* players = orvane::indiegame::PlayerAssetManager::Instance();
    engine::SceneObject* girl = players ? players->LocalPlayerObj() : nullptr;
    return girl ? girl->GetComponent<orvane::indiegame::PlayerBehaviour>() : nullptr;
}

// A follow camera of another type fails the cast and keeps its target.
void CameraFollow(engine::Transform* target) {
    auto* cam = dynamic_cast<orvane::indiegame::FollowCamera_Overlook*>(
        pellum::common::RuntimeGlobalValue_C::FollowCamera.Get());
    if (cam && target) cam->ChangeTarget(target);
}

// The new object belongs to the caller, who has to destroy it when the cut-scene is over or before
// making another.
engine::SceneObject* CreateCamTarget(const engine::Transform* from) {
    engine::SceneObject* o = engine::SceneObject::Create("moveObj");
    if (from) o->GetTransform()->SetPositionAndRotation(from->Position(), from->Rotation());
    return o;
}

// SetSpeedBased turns the third tween argument from a duration into units per second: 12 units at
// an effective speed of 4 take 3 s. SetUpdate(true) runs the move on real time, without which it
// would stand still while a cut-scene holds the time scale at 0.
engine::Tween FlyTo(engine::SceneObject* camTarget, engine::Vector3 to, float speed, float delay) {
    if (!camTarget) return {};
    return engine::Tweens::Move(camTarget->GetTransform(), to, TourSpeed(speed))
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .SetDelay(delay);
}

std::shared_ptr<engine::Material> MaterialOf(engine::Transform* root, const std::string& child,
                                             engine::Renderer** renderer) {
    engine::Transform* t = root ? pellum::common::Helper::FindChildByName(root, child) : nullptr;
    engine::Renderer* r = t ? t->Owner()->GetComponent<engine::Renderer>() : nullptr;
    // Written even when nothing was found, so a caller can reuse one variable for several look-ups
    // without keeping a stale renderer.
    if (renderer) *renderer = r;
    return r ? r->GetMaterial() : nullptr;
}

namespace {
// The casts to unsigned char are needed because std::isspace has undefined behaviour for negative
// char values, which non-ASCII bytes can give.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
}  // namespace

std::optional<int> ParseInt(std::string_view text) { return engine::ParseInt32(text); }

std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check refuses trailing text: "1.5" gives 1.5, but "1.5m" stops at the m and gives
    // nothing. The finite check is separate because from_chars does accept "inf" and "nan".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// "1,,2" gives "1", "" and "2", and "5," gives "5" and "". Blanks around a part are kept, which
// ParseFloat tolerates but a plain text comparison does not.
std::vector<std::string> SplitCommas(std::string_view text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        parts.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

// Maps 0..255 to 0..1 per channel, alpha included: 51 becomes 0.2.
engine::Color ToColor(engine::Color32 c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }

std::string Tag(const ScenceInteractItem* item) { return item ? ItemTag(*item) : std::string("(no item)"); }

}  // namespace pellum::levelmaker::puzzles
