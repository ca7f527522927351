/*
 * Turns story JSON into an asset, from a resource name or from text; both ways meet in FromJson,
 * which reads the trigger and header fields and hands each list entry to ReadAction. ReadAction
 * picks the record's class from the entry's type, rewrites enumeration names as integers in a
 * copy, fills the registered fields and then checks the times. A refused entry still takes its
 * place in the list as a null, so users of actionList must expect nulls.
 */
#include "storymaker/SMAssets.h"

#include "engine/codec/Json.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <optional>

namespace pellum::storymaker {

namespace {

using engine::JsonValue;

// An enumeration field given by member name becomes its integer; a number
// must be a member. False (with `why`) for anything else.
template <class E>
bool NormaliseEnum(engine::JsonObject& o, std::string_view key, std::string& why) {
    // An absent key passes, which leaves the record's default in force.
    engine::JsonValue* v = o.Find(key);
    if (!v) return true;
    if (v->IsString()) {
        std::optional<E> e = common::EnumFromName<E>(v->AsString());
        if (!e) {
            why = std::string(key) + " \"" + v->AsString() + "\" is not a member";
            return false;
        }
        *v = JsonValue(static_cast<int>(*e));
        return true;
    }
    // The floor test refuses fractions: 1.5 must not be cut down to the valid member 1.
    if (!v->IsNumber() || v->AsNumber() != std::floor(v->AsNumber()) ||
        !common::FindEnumMember(static_cast<E>(v->AsInt()))) {
        why = std::string(key) + " is not a member";
        return false;
    }
    return true;
}

// Both ends are allowed, so 0 and 3600 pass while 3600.5 and NaN do not.
bool GoodTime(float t) { return std::isfinite(t) && t >= 0 && t <= SMAssets::kMaxActionSeconds; }

std::shared_ptr<SMAction> ReadAction(const JsonValue& entry, int index, const std::string& asset) {
    auto skip = [&](const std::string& why) {
        engine::Log::Error("Story " + asset + ": action " + std::to_string(index) + " " + why + "; skipped");
        return nullptr;
    };
    // A null entry is a gap the format allows, so it is passed over without a log line.
    if (entry.IsNull()) return nullptr;
    if (!entry.IsObject()) return skip("is not an object");
    const std::string& type = entry["type"].AsString();
    std::shared_ptr<SMAction> action = CreateAction(type);
    if (!action) return skip("has an unknown class \"" + type + "\"");
    const std::string label = "(" + action->ClassName().substr(action->ClassName().rfind('.') + 1) + ")";
    // The parsed tree is const and the enumeration steps below write into it, hence a copy.
    engine::JsonValue json = entry;
    engine::JsonObject& o = json.MutableObject();
    std::string why;
    bool ok = NormaliseEnum<SMLoopType>(o, "loopType", why);
    // Both camera classes have a cameraType, but of different enumerations, so the class decides
    // the check: "Zoom" becomes 2 for SACameraMove and is refused for SACameraFocus. Once ok is
    // false the later checks are skipped, which keeps the first reason in why.
    if (ok && dynamic_cast<SACameraFocus*>(action.get())) ok = NormaliseEnum<SACameraFocusType>(o, "cameraType", why);
    if (ok && dynamic_cast<SACameraMove*>(action.get())) ok = NormaliseEnum<SACameraMoveType>(o, "cameraType", why);
    if (ok && dynamic_cast<SATalk*>(action.get())) ok = NormaliseEnum<SATalkLayout>(o, "layout", why);
    if (!ok) return skip(label + ": " + why);
    // typeid of the dereferenced pointer gives the concrete class, so the subclass's own fields
    // are read and not just those of SMAction.
    const engine::TypeInfo* info = engine::FindTypeInfo(typeid(*action));
    if (!info) return skip(label + ": the story classes are not registered");
    engine::FromJsonOverwrite(action.get(), *info, json);
    // Checked after the read so that the values in force are tested, whether they came from the
    // file or are the defaults of 0 and 100 s.
    if (!GoodTime(action->startTime)) return skip(label + ": startTime must be 0 to 3600 s");
    if (!GoodTime(action->duration)) return skip(label + ": duration must be 0 to 3600 s");
    action->index = index;
    return action;
}

}  // namespace

std::shared_ptr<SMAssets> SMAssets::LoadFile(const std::string& name) {
    if (name.empty()) return nullptr;
    // Through the engine's content source, like templates: the resource
    // store in the game, memory content in tests.
    engine::ContentSource* source = engine::Engine::Get().Content();
    std::shared_ptr<const JsonValue> json = source ? source->TemplateJson(name) : nullptr;
    if (!json) {
        // Tells a story that does not exist, which is normal and stays quiet, from a file that is
        // there but gave no JSON.
        if (engine::Resources::Exists(name, {".json"}))
            engine::Log::Error("Story " + name + " cannot be read; the level plays without it");
        return nullptr;
    }
    return FromJson(*json, name);
}

std::shared_ptr<SMAssets> SMAssets::Parse(std::string_view text, const std::string& name) {
    engine::JsonParseResult parsed = engine::ParseJson(text, {.numbersAsFloat = true, .maxDepth = 32});
    if (!parsed) {
        engine::Log::Error("Story " + name + " does not parse: " + parsed.error);
        return nullptr;
    }
    return FromJson(*parsed.value, name);
}

std::shared_ptr<SMAssets> SMAssets::FromJson(const engine::JsonValue& root, const std::string& name) {
    if (!root.IsObject()) {
        engine::Log::Error("Story " + name + " is not a JSON object");
        return nullptr;
    }
    auto asset = std::make_shared<SMAssets>();
    asset->name = name;
    engine::FieldReadContext ctx;
    auto readVector = [&](const char* key, engine::Vector3& out) {
        // A failed read or a non-finite coordinate replaces the whole vector, whatever Read left
        // in it. The default depends on the key: a size goes back to 1,1,1 and the others to zero.
        if (const JsonValue* v = root.Find(key))
            if (!engine::FieldCodec<engine::Vector3>::Read(out, *v, ctx) || !std::isfinite(out.x) ||
                !std::isfinite(out.y) || !std::isfinite(out.z)) {
                engine::Log::Warning("Story " + name + ": " + key + " is not a point; default kept");
                out = key == std::string_view("triggerSize") ? engine::Vector3(1, 1, 1) : engine::Vector3();
            }
    };
    if (const JsonValue* v = root.Find("triggerType")) {
        // NormaliseEnum works on a member of an object, so the value is wrapped in a one-key
        // object; "LevelEnd" comes out as 1.
        engine::JsonObject probe;
        probe.Set("triggerType", *v);
        std::string why;
        if (!NormaliseEnum<TriggerType>(probe, "triggerType", why)) {
            engine::Log::Error("Story " + name + ": " + why + "; the story is not played");
            return nullptr;
        }
        asset->triggerType = static_cast<TriggerType>(probe["triggerType"].AsInt());
    }
    asset->length = root["length"].AsFloat(0);
    asset->GotoNextLevel = root["GotoNextLevel"].AsBool(false);
    readVector("triggerPos", asset->triggerPos);
    readVector("triggerEuler", asset->triggerEuler);
    readVector("triggerSize", asset->triggerSize);
    if (const JsonValue* list = root.Find("actionList")) {
        if (!list->IsArray()) {
            engine::Log::Error("Story " + name + ": actionList is not a list; the story has no actions");
        } else {
            int i = 0;
            // The counter also advances for null and skipped entries, so an index in a log line is
            // the position in the file: in [SABorn, null, SAMove] the move has index 2.
            for (const JsonValue& entry : list->AsArray()) asset->actionList.push_back(ReadAction(entry, i++, name));
        }
    }
    return asset;
}

}  // namespace pellum::storymaker
