#pragma once
// Story actions: plain data records of one story asset (SMAssets). Each
// says when it starts (seconds of story time), how long it lasts and what
// it does; the timeline makes one executor per action to carry it out
// (SMExecutor.h). Field names are those of the story files.
//
// `obj` names an object template by resource path ("Player/Girl",
// "Story/Eater"). All actions of one story that name the same template act
// on the same runtime copy, keyed by ObjId(obj): a stable hash of the path.
#include "storymaker/SMEnums.h"

#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pellum::storymaker {

// Registration of an action class: its authoring description and its place
// in the authoring tool's list.
struct SMClassAttribute {
    std::string Description;
    int Index = 0;
    std::string ClassType;  // the class's full dotted name, filled by SMTools::GetSMClassDict
};

class SMAction {
public:
    virtual ~SMAction() = default;

    bool enable = true;
    SMLoopType loopType = SMLoopType::Once;
    float startTime = 0;
    float duration = 100;

    // The class's full dotted name ("pellum.storymaker.SAMove").
    virtual std::string ClassName() const = 0;
    // Position in the asset's actionList, for log lines (not stored).
    int index = -1;
};

class SABorn : public SMAction {
public:
    std::string obj;
    engine::Vector3 pos, euler;
    std::string anim;
    bool dontDestroy = false;
    std::string ClassName() const override { return "pellum.storymaker.SABorn"; }
};

class SAAnimation : public SMAction {
public:
    std::string obj;
    std::string anim;
    std::string ClassName() const override { return "pellum.storymaker.SAAnimation"; }
};

class SAMove : public SMAction {
public:
    std::string obj;
    std::vector<engine::Vector3> points;
    std::string anim;
    std::string ClassName() const override { return "pellum.storymaker.SAMove"; }
};

class SARotate : public SMAction {
public:
    std::string obj;
    engine::Vector3 euler;
    std::string anim;
    std::string ClassName() const override { return "pellum.storymaker.SARotate"; }
};

class SAAudio : public SMAction {
public:
    std::string clip;  // resource path of the sound ("Audio/story/hum")
    std::string ClassName() const override { return "pellum.storymaker.SAAudio"; }
};

class SACameraFocus : public SMAction {
public:
    SACameraFocusType cameraType = SACameraFocusType::Target;
    std::string obj;
    engine::Vector3 pos;
    std::string ClassName() const override { return "pellum.storymaker.SACameraFocus"; }
};

class SACameraMove : public SMAction {
public:
    SACameraMoveType cameraType = SACameraMoveType::Move;
    std::vector<engine::Vector3> points;
    float size = 0;
    engine::Vector3 euler;
    std::string ClassName() const override { return "pellum.storymaker.SACameraMove"; }
};

class SAParticle : public SMAction {
public:
    std::string obj;
    // Carried in the data; the executor plays the effect where it was born.
    engine::Vector3 pos, euler;
    bool dontDestory = false;
    std::string ClassName() const override { return "pellum.storymaker.SAParticle"; }
};

class SATalk : public SMAction {
public:
    SATalkLayout layout = SATalkLayout::Center;
    std::string text;  // a localisation key ("#Story_1_1_a")
    std::string ClassName() const override { return "pellum.storymaker.SATalk"; }
};

// The identity of a template path in the timeline's runtime table: 32-bit
// FNV-1a of the path, the same in every run.
int ObjId(std::string_view templatePath);

// The action class of that name: the full dotted name or the bare class
// name ("SAMove"). nullptr when there is none.
std::shared_ptr<SMAction> CreateAction(std::string_view className);
// Every action class with its registration, in registration order.
struct SMActionClass {
    std::string fullName;
    SMClassAttribute attribute;
};
const std::vector<SMActionClass>& ActionClasses();

// Registers the action records' fields with the engine's type registry
// (their JSON form). Called by RegisterStoryTypes.
void RegisterActionRecords();

}  // namespace pellum::storymaker
