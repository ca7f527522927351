#pragma once
// SMAssets: one story scene, its timed actions and how it is triggered.
// Stored as a JSON file of the resource store, named after its level
// ("Story-1-1", companion "NoStory-1-1"), at the resource root:
//
//   {"triggerType": "LevelBegin", "length": 18, "GotoNextLevel": false,
//    "triggerPos": [0,0,0], "triggerEuler": [0,0,0], "triggerSize": [1,1,1],
//    "actionList": [
//      {"type": "SABorn", "startTime": 0, "duration": 18, "obj": "Player/Girl",
//       "pos": [0,0,0], "euler": [0,90,0], "anim": "Idel"},
//      null, ...]}
//
// Every action names its class in "type" (full dotted name or bare class
// name); its other keys are the class's fields. Enumerations are their
// integer or their member name. Absent keys keep the defaults.
//
// Reading is forgiving per action and strict per asset: an action that is
// not an object, of an unknown class, with a bad enumeration value or a
// negative, non-finite or over-long time is logged with the asset's name and
// its index and left out (a null entry); a file that does not parse, or
// whose trigger type is unknown, is logged and gives no asset.
#include "storymaker/SMAction.h"

#include "engine/codec/Json.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pellum::storymaker {

class SMAssets {
public:
    // Folder of the story files in the authoring project; the game loads
    // stories from the resource root.
    static constexpr const char* DataFolder = "Assets/StoryData/";
    // Longest start time or duration an action may have, in seconds:
    // anything longer is damaged data that would hold a level forever.
    static constexpr float kMaxActionSeconds = 3600;

    std::vector<std::shared_ptr<SMAction>> actionList;
    float length = 0;
    TriggerType triggerType = TriggerType::LevelBegin;
    engine::Vector3 triggerPos;
    engine::Vector3 triggerEuler;
    engine::Vector3 triggerSize{1, 1, 1};
    bool GotoNextLevel = false;

    // The name it was loaded by (not stored in the file).
    std::string name;

    // The story `name` from the resources; nullptr when there is none
    // (quietly) or when it cannot be read (logged).
    static std::shared_ptr<SMAssets> LoadFile(const std::string& name);
    // The story in `text`, for LoadFile, the tools and the fuzzer.
    static std::shared_ptr<SMAssets> Parse(std::string_view text, const std::string& name);
    static std::shared_ptr<SMAssets> FromJson(const engine::JsonValue& json, const std::string& name);
    // Authoring-only operations; the game has no story editor.
    static std::shared_ptr<SMAssets> CreateFile(const std::string& name) { return nullptr; }
    static void SaveFile(const std::shared_ptr<SMAssets>& assets) {}
};

}  // namespace pellum::storymaker
