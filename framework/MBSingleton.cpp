/*
 * Keeps the process-wide list of singleton resets and runs them in the order they were added.
 */
#include "framework/MBSingleton.h"

#include <vector>

namespace pellum::common {

namespace {
// A local static is built on first call, so adding a reset does not depend on static
// initialisation order.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void detail::AddSingletonReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetComponentSingletonsForTests() {
    // Entries stay listed after running, since each class adds its reset only once.
    for (auto& r : Resets()) r();
}

}  // namespace pellum::common
