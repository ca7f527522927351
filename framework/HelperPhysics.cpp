/*
 * Computes a box's vertical span by plain sums: object y 5, centre y 1 and height 2 give (7, 5).
 */
#include "framework/Helper.h"

#include "engine/physics/BoxCollider.h"

namespace pellum::common {

engine::Vector2 Helper::GetBoxYInWorld(const engine::BoxCollider* box) {
    if (!box || !box->GetTransform()) return engine::Vector2::Zero();
    float mid = box->GetTransform()->Position().y + box->center.y;
    float half = box->size.y * 0.5f;
    return {mid + half, mid - half};
}

}  // namespace pellum::common
