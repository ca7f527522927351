#pragma once
// The state ids of the two enemy machines. Each state but None is a
// routine of the same name on the controller.
namespace pellum::levelmaker {

// Enemy_Control (and Enemy_Invisible_Control). EatTarget and Die are final
// until End.
enum class ChaseEnemyState : int { None = 0, Searching = 1, FollowTarget = 2, FindTarget = 3, EatTarget = 4, Die = 5 };
// Enemy_Aoe_Control: no final state.
enum class AoeEnemyState : int { None = 0, Searching = 1, FollowTarget = 2, FindTarget = 3, AttackTarget = 4 };

const char* StateName(ChaseEnemyState s);
const char* StateName(AoeEnemyState s);

}  // namespace pellum::levelmaker
