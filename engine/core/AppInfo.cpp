/*
 * Keeps one process-wide record in a function-local static, built with the defaults on first use.
 */
#include "engine/core/AppInfo.h"

#include <utility>

namespace engine {

namespace {
AppInfo& Info() {
    static AppInfo info;
    return info;
}
}  // namespace

const AppInfo& AppInfo::Current() { return Info(); }

void AppInfo::Set(AppInfo info) { Info() = std::move(info); }

}  // namespace engine
