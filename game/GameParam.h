#pragma once
// The parameter of the gaming state: how a level is entered and which one.
#include <memory>
#include <string>

namespace orvane::indiegame {

enum class GameState : int { Dummy = -1, Boot = 0, Start = 1, Gaming = 2, End = 3 };

const char* GameStateName(int state);  // "Dummy", "Boot", "Start", "Gaming", "End"

class GameParam {
public:
    enum class EEnterType : int { Start = 0, Restart = 1 };

    EEnterType EnterType = EEnterType::Start;
    std::string LevelName;  // "Level-{0}-{1}"
    const std::string& ConfigName() const { return LevelName; }

    static std::shared_ptr<GameParam> GetParam(EEnterType enterType, const std::string& levelName) {
        auto p = std::make_shared<GameParam>();
        p->EnterType = enterType;
        p->LevelName = levelName;
        return p;
    }
};

}  // namespace orvane::indiegame
