/*
 * Stops the arriving player and opens the end page, keeping no state of its own.
 */
#include "controls/points/StaffPoint_Control.h"

#include "controls/points/PointSteps.h"

#include "characters/PlayerBehaviour.h"
#include "ui/UIManager.h"

#include "engine/core/Log.h"

namespace pellum::levelmaker {

void StaffPoint_Control::TriggerIn(orvane::indiegame::UnitBehaviour* ub) {
    auto* pb = dynamic_cast<orvane::indiegame::PlayerBehaviour*>(ub);
    // A null ub ends here too, since the cast then gives null.
    if (!pb) {
        engine::Log::Error("StaffPoint_Control: only the player can reach the staff point");
        return;
    }
    points::StopPlayer(pb);
    // Shown after StopPlayer has closed UI_Main.
    if (auto* ui = orvane::indiegame::UIManager::Instance()) ui->ShowUI("UI_About_End");
}

}  // namespace pellum::levelmaker
