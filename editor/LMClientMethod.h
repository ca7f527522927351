#pragma once
// LMClientMethod: moving an object along a record's path, for the editor's
// path preview and tools.
//
// Move(pathMove, m, orienttopath, callback): pathMove's object walks the
// points of m, taken from pathMove's local space to world space, in
// m.costTime seconds with linear easing: looping for Loop, back and forth
// for Pingpong, once otherwise; callback at the end of a single run. A path
// of fewer than two points does not move.
#include <functional>

namespace orvane::indiegame {
class PathMove_T;
}

namespace pellum::levelmaker {

class IIParam_Move;

class LMClientMethod {
public:
    static void Move(orvane::indiegame::PathMove_T* pathMove, const IIParam_Move& m, bool orienttopath,
                     std::function<void()> callback);
};

}  // namespace pellum::levelmaker
