/*
 * Keeps the table of story action classes and describes their records. CreateAction and
 * ActionClasses both read Entries, so a class missing there can be neither created nor listed by
 * them. RegisterActionRecords separately gives the type registry the fields of the same classes,
 * so a new action needs an entry in both places. ObjId turns a template path into the key under
 * which the executors keep its copy.
 */
#include "storymaker/SMAction.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

#include <functional>

namespace pellum::storymaker {

namespace {

struct ClassEntry {
    SMActionClass info;
    std::function<std::shared_ptr<SMAction>()> create;
};

// The throwaway object exists only to be asked for its ClassName, so T must be default
// constructible.
template <class T>
ClassEntry Entry(const char* description, int index) {
    T probe;
    return {{probe.ClassName(), {description, index, {}}}, [] { return std::make_shared<T>(); }};
}

const std::vector<ClassEntry>& Entries() {
    static const std::vector<ClassEntry> entries = {
        Entry<SABorn>("出生", 1),          Entry<SAAnimation>("动画", 2),   Entry<SAMove>("移动", 3),
        Entry<SARotate>("旋转", 4),        Entry<SAAudio>("声音", 5),       Entry<SACameraFocus>("相机聚焦", 6),
        Entry<SACameraMove>("相机变换", 7), Entry<SAParticle>("粒子特效", 8), Entry<SATalk>("UI对话", 9),
    };
    return entries;
}

// Registers the four shared fields under the same ClassName the table uses, and returns the
// builder so the caller can chain the class's own fields.
template <class T>
engine::TypeBuilder<T> Base(engine::TypeRegistry& r) {
    return r.RegisterRecord<T>(T().ClassName())
        .Field("enable", &SMAction::enable)
        .Field("loopType", &SMAction::loopType)
        .Field("startTime", &SMAction::startTime)
        .Field("duration", &SMAction::duration);
}

}  // namespace

// 32-bit FNV-1a: the same path gives the same number in each run. The unsigned multiplication
// wraps, and the result can be negative as an int. Different paths can in principle collide.
int ObjId(std::string_view templatePath) {
    uint32_t h = 2166136261u;
    // unsigned char keeps bytes above 127 positive: 0xE5 is mixed in as 229, not as a
    // sign-extended value.
    for (unsigned char c : templatePath) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

std::shared_ptr<SMAction> CreateAction(std::string_view className) {
    for (const ClassEntry& e : Entries()) {
        std::string_view full = e.info.fullName;
        // "a.b.SAMove" gives "SAMove". Without a dot, rfind gives npos, and npos + 1 is 0, so the
        // whole name is used.
        std::string_view bare = full.substr(full.rfind('.') + 1);
        if (className == full || className == bare) return e.create();
    }
    return nullptr;
}

const std::vector<SMActionClass>& ActionClasses() {
    // Built once, in table order, from the entries without their factories; callers get a
    // reference that stays valid.
    static const std::vector<SMActionClass> list = [] {
        std::vector<SMActionClass> out;
        for (const ClassEntry& e : Entries()) out.push_back(e.info);
        return out;
    }();
    return list;
}

void RegisterActionRecords() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Base<SABorn>(r)
        .Field("obj", &SABorn::obj)
        .Field("pos", &SABorn::pos)
        .Field("euler", &SABorn::euler)
        .Field("anim", &SABorn::anim)
        .Field("dontDestroy", &SABorn::dontDestroy);
    Base<SAAnimation>(r).Field("obj", &SAAnimation::obj).Field("anim", &SAAnimation::anim);
    Base<SAMove>(r).Field("obj", &SAMove::obj).Field("points", &SAMove::points).Field("anim", &SAMove::anim);
    Base<SARotate>(r).Field("obj", &SARotate::obj).Field("euler", &SARotate::euler).Field("anim", &SARotate::anim);
    Base<SAAudio>(r).Field("clip", &SAAudio::clip);
    Base<SACameraFocus>(r)
        .Field("cameraType", &SACameraFocus::cameraType)
        .Field("obj", &SACameraFocus::obj)
        .Field("pos", &SACameraFocus::pos);
    Base<SACameraMove>(r)
        .Field("cameraType", &SACameraMove::cameraType)
        .Field("points", &SACameraMove::points)
        .Field("size", &SACameraMove::size)
        .Field("euler", &SACameraMove::euler);
    Base<SAParticle>(r)
        .Field("obj", &SAParticle::obj)
        .Field("pos", &SAParticle::pos)
        .Field("euler", &SAParticle::euler)
        .Field("dontDestory", &SAParticle::dontDestory);
    Base<SATalk>(r).Field("layout", &SATalk::layout).Field("text", &SATalk::text);
}

}  // namespace pellum::storymaker
