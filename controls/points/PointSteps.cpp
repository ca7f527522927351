/*
 * Brings the player to rest at a point; a missing receiver, pawn, animator or UI manager is
 * skipped, but pb itself must not be null.
 */
#include "controls/points/PointSteps.h"

#include "characters/PlayerBehaviour.h"
#include "levelmaker/ScenceInteractReceiver.h"
#include "ui/UIManager.h"

#include "engine/core/SceneObject.h"

namespace pellum::levelmaker::points {

void StopPlayer(orvane::indiegame::PlayerBehaviour* pb) {
    // Switched off first, before the other steps.
    if (auto* receiver = pb->Owner()->GetComponent<ScenceInteractReceiver>()) receiver->SetEnabled(false);
    if (orvane::indiegame::IPawn* pawn = pb->PawnContorl()) pawn->Stop();
    if (auto* anim = pb->AnimStats.Get()) anim->CrossAnimation("Idel", engine::WrapMode::Loop, 0, 0.5f, 1);
    if (auto* ui = orvane::indiegame::UIManager::Instance()) ui->CloseUI("UI_Main");
}

}  // namespace pellum::levelmaker::points
