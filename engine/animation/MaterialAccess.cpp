/*
 * Keeps one program-wide set of material hooks in a function-local static, which starts empty and
 * is replaced whole.
 */
#include "engine/animation/MaterialAccess.h"

namespace engine {

namespace {
MaterialPropertyHooks& Hooks() {
    static MaterialPropertyHooks hooks;
    return hooks;
}
}  // namespace

void SetMaterialPropertyHooks(MaterialPropertyHooks hooks) { Hooks() = std::move(hooks); }
const MaterialPropertyHooks& GetMaterialPropertyHooks() { return Hooks(); }

}  // namespace engine
