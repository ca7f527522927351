/*
 * Ties a lever, floor slates and flashing stars into one puzzle about stepping in the right order.
 * A delayed set-up gives the lever its wall, centre slate and stars, and gives each slate a
 * reference back to the lever. A step then travels from the slate's trigger through its
 * sink-and-rise tween to the lever's record, which opens the wall once it equals the required
 * order; pulling the lever clears that record. Camera flights and slate movement run on real time
 * because the cut-scene stops game time. Callbacks hold Refs and test them, since a controller may
 * be gone before its tween or timer ends.
 */
#include "controls/puzzles/SlatesSwitch_Control.h"

#include "controls/puzzles/TourPace.h"

#include "characters/PlayerBehaviour.h"
#include "characters/PlayerState.h"

#include "framework/CustomerUpdateMono.h"
#include "framework/Helper.h"
#include "game/GameSetting.h"
#include "levelmaker/ItemTrace.h"
#include "levelmaker/ScenceInteractItem.h"
#include "levelmaker/ScenceInteractObjectManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace pellum::levelmaker {

using orvane::indiegame::GameSetting;
using orvane::indiegame::PlayerBehaviour;
using orvane::indiegame::PlayerState;
using orvane::indiegame::UnitBehaviour;

namespace {
// Times are in seconds; kSlateDrop is a distance along world y.
constexpr float kInitDelay = 1.f;
constexpr float kInitRetry = 0.1f;
constexpr float kStarGap = 1.f;
constexpr float kStarPause = 4.f;
constexpr float kSlateDrop = 0.15f;
constexpr float kWallLinger = 2.f;
}  // namespace

// ------------------------------------------------------------ the switch

void SlatesSwitch_Control::Begin(ScenceInteractItem* item) {
    // Everything found by an earlier InitSlates is dropped here, so nothing from a previous level
    // is used before the delayed set-up has run again.
    SwitchBase_Control::Begin(item);
    stepOnRecords.clear();
    stars.clear();
    wall_Control = {};
    centerSlates = {};
    ArmInit(kInitDelay);
}

// Checks after the given delay and then re-arms itself with kInitRetry for as long as items are
// still queued: at about 1 s, 1.1 s, 1.2 s and so on. Without a manager there is nothing to wait
// for, and InitSlates runs at once and copes with its absence.
void SlatesSwitch_Control::ArmInit(float seconds) {
    auto* hub = pellum::common::CustomerUpdateMono::Instance();
    if (!hub) return;
    engine::Ref<SlatesSwitch_Control> self = this;
    initTimer_ = hub->SetTimer(seconds, [self] {
        if (!self) return;
        // The fired timer's handle is cleared before ArmInit can store a new one. Clearing it
        // afterwards would lose the new handle, and End could no longer cancel the retry.
        self->initTimer_ = {};
        // Items are built one a frame: wait until the whole level is there.
        auto* manager = ScenceInteractObjectManager::Instance();
        if (manager && manager->ReadyCount() > 0) self->ArmInit(kInitRetry);
        else self->InitSlates();
    });
}

void SlatesSwitch_Control::End() {
    SwitchBase_Control::End();
    if (!pellum::common::CustomerUpdateMono::IsQuit())
        if (auto* hub = pellum::common::CustomerUpdateMono::Instance()) hub->CancelTimer(initTimer_);
    // The Ref in the timer callback only guards against a destroyed controller. One that has ended
    // but still exists relies on the cancellation above to keep InitSlates from running.
    initTimer_ = {};
    if (flash_) StopRoutine(flash_);
    flash_ = {};
    stepOnRecords.clear();
    stars.clear();
}

// Must run after the level's items are built, because every look-up here searches existing items.
// It may run again: the wall, centre slate, stars and flash routine are all replaced.
void SlatesSwitch_Control::InitSlates() {
    const std::string tag = puzzles::Tag(ownerSII.Get());
    const auto& data = ownerSII ? ownerSII->InnerData() : nullptr;
    if (!data) return;
    // A slate that no lever binds keeps an empty reference: it still sinks and rises, but its
    // steps are recorded nowhere.
    for (const puzzles::SwitchTarget& t : GetSwitchControls())
        if (auto* slate = dynamic_cast<StarSlates_Control*>(t.Get())) slate->slatesSwitch_Control = this;

    wall_Control = {};
    for (const puzzles::SwitchTarget& t : puzzles::GetSwitchControls({data->simpleData2}, {InteractItemType::Wall})) {
        wall_Control = t;
        break;
    }
    // Only a warning, because the puzzle keeps running: steps are recorded and a match is still
    // traced, but RecordStepId stops before OpenWall.
    if (!wall_Control.Get())
        engine::Log::Warning(tag + ": simpleData2 \"" + data->simpleData2 + "\" names no Wall; the order opens nothing");

    // May stay empty without a message; OnSwitch then aims at the first live slate of its queue.
    centerSlates = {};
    for (const puzzles::SwitchTarget& t :
         puzzles::GetSwitchControls({data->simpleData3}, {InteractItemType::StarSlates})) {
        centerSlates = t;
        break;
    }

    stars.clear();
    std::vector<Star_Control*> all;
    if (auto* manager = ScenceInteractObjectManager::Instance())
        for (ScenceInteractItem* item : manager->GetItemsByType({InteractItemType::Star, InteractItemType::Star2}))
            if (auto* star = item->GetComponent<Star_Control>()) all.push_back(star);
    // The outer loop runs over the required ids, so the stars end up in solution order whatever
    // their order in the level. Ids are compared as text: star 3 matches "3" but not "03". An id
    // without a star is left out of the show, and a repeated id makes the same star flash again.
    for (const std::string& want : switchIds)
        for (Star_Control* star : all)
            if (std::to_string(star->id) == want) {
                stars.emplace_back(star);
                break;
            }
    // An earlier loop has to stop first, or two would flash the same stars out of step.
    if (flash_) StopRoutine(flash_);
    flash_ = StartRoutine(OnFlashStars(), "OnFlashStars");
}

engine::Routine SlatesSwitch_Control::OnFlashStars() {
    while (true) {
        // The size is read again after each wait, since `stars` can change while the routine is
        // suspended; iterators would not survive that. A star that has died is skipped but keeps
        // its gap, so the rhythm stays. Three stars flash at 0, 1 and 2 s, and the next round
        // starts at 7 s.
        for (size_t i = 0; i < stars.size(); ++i) {
            if (Star_Control* star = stars[i].Get()) star->Flash();
            co_await engine::WaitForSeconds(kStarGap);
        }
        co_await engine::WaitForSeconds(kStarPause);
    }
}

bool SlatesSwitch_Control::StepsMatch(const std::vector<std::string>& steps, const std::vector<std::string>& order) {
    // Length counts too: 1,2 does not match 1,2,3, and neither does 2,1,2,3. A wrong step
    // therefore cannot be made good by carrying on correctly.
    return steps == order;
}

// The record is not cleared on a match. Any further step makes it longer than the order, so the
// wall is not switched a second time until the lever has reset the record. An empty order never
// matches, because a step is added before the comparison.
void SlatesSwitch_Control::RecordStepId(const std::string& id) {
    stepOnRecords.push_back(id);
    Trace("step " + std::to_string(stepOnRecords.size()) + " " + id);
    if (!StepsMatch(stepOnRecords, switchIds)) return;
    engine::Log::Info("Open Door!");
    Trace("solved");
    if (!wall_Control.Get()) return;
    OpenWall();
}

// The caller must have checked that the wall is alive; it is used here without another test.
void SlatesSwitch_Control::OpenWall() {
    orvane::indiegame::ISwitchControl* wall = wall_Control.Get();
    PlayerBehaviour* player = puzzles::LocalPlayer();
    const int state = player && player->FSM ? player->FSM->CurrentStateId() : -1;
    // No cut-scene over a death, a level end, a lever tour or a game that
    // stands already (the pause menu, another cut-scene: the last step's
    // press runs on real time): the wall just opens, and whoever paused the
    // game resumes it.
    if (!player || state == PlayerState::Dead || state == PlayerState::Clear || inSequence_ ||
        engine::Time::TimeScale() == 0) {
        puzzles::PlayEffect("qiangtikai");
        wall->Switch();
        return;
    }
    // While this is set, another call to OpenWall takes the short branch above instead of starting
    // a second flight.
    inSequence_ = true;
    if (auto* pawn = player->PawnContorl()) pawn->Stop();
    player->SwicthTo(PlayerState::Stand);
    puzzles::CloseMainUI();
    engine::Time::SetTimeScale(0);
    if (camTarget) engine::SceneObject::Destroy(camTarget.Get());
    // Starting at the girl's own pose lets the camera change targets without a jump.
    camTarget = puzzles::CreateCamTarget(player->GetTransform());
    puzzles::CameraFollow(camTarget->GetTransform());
    const float speed = GameSetting::Instance().cameraMoveSpeed * 2;
    engine::Ref<SlatesSwitch_Control> self = this;
    // The callback gets its own copy, so it switches the wall this flight was aimed at even if
    // wall_Control is replaced meanwhile. Get() still checks that the wall is alive on arrival.
    puzzles::SwitchTarget target = wall_Control;
    curTween = puzzles::FlyTo(camTarget.Get(), wall->Transform()->Position(), speed, 0).OnComplete([self, target, speed] {
        if (!self) return;
        puzzles::PlayEffect("qiangtikai");
        if (auto* w = target.Get()) w->Switch();
        PlayerBehaviour* girl = puzzles::LocalPlayer();
        // With no girl to return to, or no camera target to move, the return flight is skipped and
        // Resume is called directly; otherwise the cut-scene would never reach its end.
        if (!girl || !self->camTarget) {
            self->Resume();
            return;
        }
        // The linger is the delay of the return tween, so the camera rests on the wall for
        // kWallLinger before it moves. Resume waits for the end of this second flight.
        self->curTween = puzzles::FlyTo(self->camTarget.Get(), girl->GetTransform()->Position(), speed, kWallLinger)
                             .OnComplete([self] {
                                 if (self) self->Resume();
                             });
    });
}

void SlatesSwitch_Control::OnSwitch(puzzles::SwitchQueue queue, bool isFisrt) {
    while (!queue.empty() && !queue.front().Get()) queue.pop_front();
    // Dead entries were removed from the front just above, so front() is a live slate whenever the
    // queue is not empty. The aim is a copy, which keeps it valid when the queue is moved into the
    // callback below.
    puzzles::SwitchTarget aim = centerSlates.Get() ? centerSlates : (queue.empty() ? puzzles::SwitchTarget{} : queue.front());
    if (!aim.Get() || !camTarget) {
        engine::Log::Warning(puzzles::Tag(ownerSII.Get()) + ": no slate to show");
        // The record is cleared even when there is nothing to show, so pulling the lever gives a
        // fresh start in either case.
        stepOnRecords.clear();
        FlyBack(animTime);
        return;
    }
    engine::Ref<SlatesSwitch_Control> self = this;
    curTween = puzzles::FlyTo(camTarget.Get(), aim.Get()->Transform()->Position(), GameSetting::Instance().cameraMoveSpeed,
                              puzzles::TourWait(isFisrt ? switchTime : animTime))
                   .OnComplete([self, queue = std::move(queue)] {
                       if (!self) return;
                       // All slates bob at the same time once the camera arrives. Liveness is
                       // tested again because the flight took time.
                       for (const puzzles::SwitchTarget& t : queue)
                           if (auto* slate = t.Get()) slate->Switch();
                       self->stepOnRecords.clear();
                       self->Trace("reset");
                       // Four times slatesBaseTime is the length of one bob in
                       // StarSlates_Control::Switch, two legs of twice slatesBaseTime. With a base
                       // of 0.5 s, the slates take 1 s down and 1 s up, and the camera waits those
                       // 2 s.
                       self->FlyBack(GameSetting::Instance().slatesBaseTime * 4);
                   });
}

// ----------------------------------------------------------------- slates

void StarSlates_Control::Begin(ScenceInteractItem* item) {
    SIIControlBase::Begin(item);
    // Old tweens must stop before the glow colour and block position are read below, or a moving
    // value could be stored as the resting one.
    KillTweens();
    triggered = false;
    slatesSwitch_Control.Reset();
    id = item->InnerData()->simpleData;
    engine::Renderer* r = nullptr;
    puzzles::MaterialOf(GetTransform(), "FloorSwitch", &r);
    mesh_block = r;
    light_ = puzzles::MaterialOf(GetTransform(), "FloorSwitchLight", &r);
    mesh_light = r;
    if (!mesh_block || !light_)
        engine::Log::Warning(puzzles::Tag(item) + ": the template lacks \"FloorSwitch\" or \"FloorSwitchLight\"");
    if (light_) defLightColor = light_->GetColor("_TintColor");
    // The resting position in world space; presses, bobs and End all work from it.
    if (mesh_block) defaultPos = mesh_block->GetTransform()->Position();
}

void StarSlates_Control::KillTweens() {
    blockTween_.Kill();
    glowTween_.Kill();
}

void StarSlates_Control::End() {
    SIIControlBase::End();
    // Nothing of this level's presses may reach a recycled switch.
    KillTweens();
    // The reset comes after the tweens are killed, as a running one would overwrite it on its next
    // update.
    if (mesh_block) mesh_block->GetTransform()->SetPosition(defaultPos);
    if (light_) light_->SetColor("_TintColor", defLightColor);
    slatesSwitch_Control.Reset();
    triggered = false;
}

// The step counts when the slate is up again, not when it is touched: with slatesBaseTime 0.4 it
// sinks for 0.1 s, rises for 0.4 s and is recorded after 0.5 s. The movement uses real time, so a
// step already under way is still recorded if the game pauses, while the glow stands still.
void StarSlates_Control::TriggerIn(UnitBehaviour* ub) {
    SIIControlBase::TriggerIn(ub);
    if (triggered) return;
    triggered = true;
    puzzles::PlayEffect("caishiban");
    const float base = GameSetting::Instance().slatesBaseTime;
    engine::Transform* block = mesh_block ? mesh_block->GetTransform() : nullptr;
    engine::Ref<StarSlates_Control> self = this;
    if (light_) glowTween_ = engine::Tweens::MaterialFade(light_, "_TintColor", 0.f, base * 0.25f).SetEase(engine::Ease::Linear);
    // Without a block there is no tween to finish, so such a slate glows and sounds but records no
    // step.
    if (!block) return;
    blockTween_ = engine::Tweens::MoveY(block, defaultPos.y - kSlateDrop, base * 0.25f)
                      .SetEase(engine::Ease::Linear)
                      .SetUpdate(true)
                      .OnComplete([self, block, base] {
                          if (!self) return;
                          if (self->light_)
                              self->glowTween_ = engine::Tweens::MaterialFade(self->light_, "_TintColor",
                                                                              self->defLightColor.a, base)
                                                     .SetEase(engine::Ease::Linear);
                          self->blockTween_ = engine::Tweens::MoveY(block, self->defaultPos.y, base)
                                                  .SetEase(engine::Ease::Linear)
                                                  .SetUpdate(true)
                                                  .OnComplete([self] {
                                                      if (!self) return;
                                                      // The lever is looked up at this moment, so a slate
                                                      // whose End has reset the reference records nothing.
                                                      if (SlatesSwitch_Control* sw = self->slatesSwitch_Control.Get())
                                                          sw->RecordStepId(self->id);
                                                  });
                      });
}

void StarSlates_Control::TriggerOut(UnitBehaviour* ub) {
    SIIControlBase::TriggerOut(ub);
    // Only re-arms the slate. A press already running goes on and is recorded even if she leaves
    // early.
    triggered = false;
}

// The bob shown when the lever is pulled. It has no completion callback, so it adds nothing to the
// record. The running tween is killed first so that two tweens do not drive the same height.
void StarSlates_Control::Switch() {
    engine::Transform* block = mesh_block ? mesh_block->GetTransform() : nullptr;
    if (!block) return;
    blockTween_.Kill();
    blockTween_ = engine::Tweens::MoveY(block, defaultPos.y - kSlateDrop, GameSetting::Instance().slatesBaseTime * 2)
                      .SetEase(engine::Ease::Linear)
                      .SetUpdate(true)
                      .SetLoops(2, engine::LoopType::Yoyo);
}

// ------------------------------------------------------------------ stars

void Star_Control::Begin(ScenceInteractItem* item) {
    SIIControlBase::Begin(item);
    curTween.Kill();
    const auto& data = item->InnerData();
    const std::string tag = puzzles::Tag(item);
    std::optional<int> parsedId = puzzles::ParseInt(data->simpleData);
    if (!parsedId) engine::Log::Warning(tag + ": simpleData \"" + data->simpleData + "\" is not a star id; 0 is used");
    id = parsedId.value_or(0);
    std::optional<float> h = puzzles::ParseFloat(data->simpleData2);
    // An empty height is a normal choice for 0 and passes silently; only text that fails to parse
    // is reported.
    if (!h && !data->simpleData2.empty())
        engine::Log::Warning(tag + ": simpleData2 \"" + data->simpleData2 + "\" is not a height; 0 is used");
    const float height = h.value_or(0.f);
    if (engine::Transform* point = pellum::common::Helper::FindChildByName(GetTransform(), "Network_Point"))
        point->SetLocalPosition({0, height, 0});
    engine::Transform* mirror = pellum::common::Helper::FindChildByName(GetTransform(), "Network_Point_Mirror");
    pointMesh = mirror ? mirror->Owner()->GetComponent<engine::Renderer>() : nullptr;
    point_ = pointMesh ? pointMesh->GetMaterial() : nullptr;
    if (!point_) engine::Log::Warning(tag + ": the template has no \"Network_Point_Mirror\" renderer");
    if (mirror) {
        // By default the mirror point lies as far below the star's origin as the point lies above
        // it: height 3 gives y 3 and y -3. A valid simpleData3 replaces this, so "1,-2,0.5" puts
        // it at (1, -2, 0.5). Parts after the third are ignored.
        engine::Vector3 at{0, -height, 0};
        if (!data->simpleData3.empty()) {
            std::vector<std::string> xyz = puzzles::SplitCommas(data->simpleData3);
            std::optional<float> x, y, z;
            if (xyz.size() >= 3) {
                x = puzzles::ParseFloat(xyz[0]);
                y = puzzles::ParseFloat(xyz[1]);
                z = puzzles::ParseFloat(xyz[2]);
            }
            if (x && y && z) at = {*x, *y, *z};
            else engine::Log::Error(tag + ": simpleData3 \"" + data->simpleData3 + "\" is not x,y,z; the mirror point stays below");
        }
        mirror->SetLocalPosition(at);
    }
    // Has to follow the placing of both points, because the line is computed from their local
    // positions.
    JoinPoints();
    if (point_) originColor = point_->GetColor("_TintColor");
}

void Star_Control::JoinPoints() {
    // The template's faint line (a 2-unit cylinder along y, optional) runs
    // from the star to its mirror point wherever the level put them.
    engine::Transform* line = pellum::common::Helper::FindChildByName(GetTransform(), "Network_Line");
    engine::Transform* point = pellum::common::Helper::FindChildByName(GetTransform(), "Network_Point");
    engine::Transform* mirror = pellum::common::Helper::FindChildByName(GetTransform(), "Network_Point_Mirror");
    if (!line || !point || !mirror) return;
    const engine::Vector3 a = point->LocalPosition(), b = mirror->LocalPosition();
    const engine::Vector3 d = b - a;
    const float length = d.Magnitude();
    // Points that coincide leave no direction, and the division by length below would be by zero,
    // so the line is hidden instead. Setting the flag both ways shows it again when a reused star
    // gets separate points.
    line->Owner()->SetActive(length > 1e-3f);
    if (length <= 1e-3f) return;
    const engine::Vector3 s = line->LocalScale();
    line->SetLocalPosition((a + b) * 0.5f);
    line->SetLocalRotation(engine::Quaternion::FromToRotation(engine::Vector3::Up(), d / length));
    // The cylinder is 2 units tall at scale 1, so half the distance is the right scale. Points at
    // y 3 and y -3 are 6 apart: the line is centred on 0 and scaled to 3. The x and z scales keep
    // the template's thickness.
    line->SetLocalScale({s.x, length * 0.5f, s.z});
}

void Star_Control::End() {
    SIIControlBase::End();
    curTween.Kill();
    if (point_) point_->SetColor("_TintColor", originColor);
}

void Star_Control::Flash() {
    if (!point_) return;
    // Killing a flash halfway leaves the alpha partly faded. Restoring the colour before the new
    // tween starts makes the yoyo return to full strength and not to that faded value.
    curTween.Kill();
    point_->SetColor("_TintColor", originColor);
    // Two legs of 0.5 s make 1 s, the same as kStarGap, so one star is finishing as the next
    // begins.
    curTween = engine::Tweens::MaterialFade(point_, "_TintColor", 0.f, 0.5f).SetLoops(2, engine::LoopType::Yoyo);
    if (ScenceInteractItem* item = ownerSII.Get()) TraceItem(*item, "flash");
}

}  // namespace pellum::levelmaker
