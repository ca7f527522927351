/*
 * Turns a walkthrough's goals into joystick axes, one frame at a time. Go and Face look the girl
 * up afresh, drop her position onto the (x, z) plane and pass it to Steering, whose answer goes
 * back in an Aim with a line of text on where she is. The other methods read the widgets on
 * screen. Nothing is kept between calls, so an axis holds only for the position it was worked out
 * from and has to be asked for again as she moves.
 */
#include "walkthrough/GameWalkthroughWorld.h"

#include "walkthrough/Steering.h"

#include "game/RuntimeGlobalValue_C.h"
#include "ui/UIManager.h"
#include "ui/UI_Main.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/widgets/TouchControls.h"
#include "engine/widgets/WidgetSystem.h"

#include <cstdio>

namespace orvane::indiegame::walk {

namespace {

engine::SceneObject* Girl() { return pellum::common::RuntimeGlobalValue_C::CharacterBaseNodeObj.Get(); }

// Null while there is no UIManager; both callers test for that and fall back to false or a
// default.
UI_Main* MainScreen() {
    UIManager* ui = UIManager::Existing();
    return ui ? ui->GetUI<UI_Main>() : nullptr;
}

std::string Where(engine::Vector2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "she is at (%.2f, %.2f)", p.x, p.y);
    return buf;
}

}  // namespace

bool GameWalkthroughWorld::TapReady(const std::string& target) {
    engine::SceneObject* o = engine::WidgetSystem::FindTapTarget(target);
    return o && engine::WidgetSystem::IsShown(o);
}

bool GameWalkthroughWorld::ActionButtonReady() {
    UI_Main* screen = MainScreen();
    engine::ActionButton* b = screen ? screen->aBtn.Get() : nullptr;
    // The null test has to come first, since the later ones go through the button or its owner.
    return b && b->Visible() && b->Owner()->ActiveInHierarchy() && engine::WidgetSystem::InputEnabled() &&
           engine::WidgetSystem::IsShown(b->Owner());
}

float GameWalkthroughWorld::PadDeadZone() {
    UI_Main* screen = MainScreen();
    engine::Joystick* j = screen ? screen->joystick.Get() : nullptr;
    return j ? j->padDeadZone : 0.25f;
}

engine::WalkthroughWorld::Aim GameWalkthroughWorld::Go(engine::Vector2 goal, bool run, float within) {
    Aim aim;
    engine::SceneObject* girl = Girl();
    if (!girl) {
        aim.state = "she is not in a level";
        return aim;
    }
    const engine::Vector3 at = girl->GetTransform()->Position();
    const engine::Vector2 here(at.x, at.z);
    // A fresh path every frame from where she is now: pushed boxes and
    // carved obstacles are taken into account as they move.
    engine::NavMeshPath path;
    // The goal has no height of its own, so hers is used: from (1, 0.5, 2), a goal of (4, 6) is
    // asked for as (4, 0.5, 6). The mask has just the walkable area's bit set.
    if (engine::NavMesh::Available())
        engine::NavMesh::CalculatePath(at, {goal.x, at.y, goal.y}, 1 << engine::NavMesh::kWalkableArea, path);
    // Without corners SteerAlong heads straight for the goal, so she keeps moving even when the
    // mesh has no path. A partial path keeps its corners and is followed as far as it leads.
    if (path.status == engine::NavMeshPathStatus::PathInvalid) path.corners.clear();
    SteerResult r = SteerAlong(here, path.corners, goal, within, run);
    aim.done = r.arrived;
    aim.axis = r.axis;
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s, %.2f from the goal, heading for (%.2f, %.2f)%s", Where(here).c_str(),
                  GoalDistance(here, goal), r.aimAt.x, r.aimAt.y,
                  path.status == engine::NavMeshPathStatus::PathPartial ? ", the goal is off the mesh's reach"
                  : path.status == engine::NavMeshPathStatus::PathInvalid ? ", no path on the mesh"
                                                                          : "");
    aim.state = buf;
    return aim;
}

engine::WalkthroughWorld::Aim GameWalkthroughWorld::Face(engine::Vector2 target, bool isDirection) {
    Aim aim;
    engine::SceneObject* girl = Girl();
    if (!girl) {
        aim.state = "she is not in a level";
        return aim;
    }
    engine::Transform* t = girl->GetTransform();
    const engine::Vector3 at = t->Position();
    const engine::Vector2 here(at.x, at.z);
    const engine::Vector3 f = t->Forward();
    const float yaw = YawOf({f.x, f.z});
    // A point becomes a direction by taking her position off it: from (2, 3), a target of (2, 5)
    // gives (0, 2), which is yaw 0.
    SteerResult r = TurnTowards(yaw, isDirection ? target : target - here);
    aim.done = r.arrived;
    aim.axis = r.axis;
    char buf[120];
    std::snprintf(buf, sizeof buf, "%s facing %.0f degrees", Where(here).c_str(), yaw);
    aim.state = buf;
    return aim;
}

std::unique_ptr<engine::WalkthroughWorld> MakeGameWalkthroughWorld() { return std::make_unique<GameWalkthroughWorld>(); }

}  // namespace orvane::indiegame::walk
