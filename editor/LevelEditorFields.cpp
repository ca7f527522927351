// The record fields the editor shows as text, and how a typed text goes
// back into the selected item's record.
#include "editor/LevelEditor.h"
#include "editor/LevelItem.h"

#include "engine/codec/Json.h"
#include "game/EnumNames.h"
#include "game/IIParam_Camera.h"
#include "game/IIParam_Collider.h"
#include "game/IIParam_Move.h"
#include "game/InteractItem.h"
#include "game/Utility.h"

#include <cctype>
#include <optional>
#include <sstream>

namespace pellum::levelmaker {

namespace {

// Removes spaces and tabs only; line breaks stay.
std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// Cuts at each separator and trims the parts; an empty string gives no parts at all.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(Trim(part));
    // getline reports no empty part after a final separator. Adding it makes "1,2,3," four parts,
    // so ParseVec refuses it instead of overlooking the comma.
    if (!s.empty() && s.back() == sep) out.emplace_back();
    return out;
}

// An enum member by name, in any case ("loop" is Loop).
template <class E>
std::optional<E> EnumAnyCase(const std::string& text) {
    for (const auto& [name, v] : EnumInfo<E>::kMembers) {
        if (name.size() != text.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(text[i]));
        if (same) return v;
    }
    return std::nullopt;
}

// Empty text counts as none, so clearing the collider or move field switches that feature off.
bool IsNone(const std::string& text) { return text.empty() || text == "None" || text == "none"; }

std::string Num(float v) { return Utility::NumberText(v); }
std::string Vec(engine::Vector3 v) { return Num(v.x) + "," + Num(v.y) + "," + Num(v.z); }

std::optional<float> ParseNum(const std::string& s) {
    // Blank is refused rather than read as zero, so "1,,2" is no vector.
    if (Trim(s).empty()) return std::nullopt;
    return Utility::StringToSingle(Trim(s), 0);
}

std::optional<engine::Vector3> ParseVec(const std::string& s) {
    // Exactly three parts are needed, and one unreadable part refuses the whole vector.
    auto p = Split(s, ',');
    if (p.size() != 3) return std::nullopt;
    auto x = ParseNum(p[0]), y = ParseNum(p[1]), z = ParseNum(p[2]);
    if (!x || !y || !z) return std::nullopt;
    return engine::Vector3{*x, *y, *z};
}

}  // namespace

const std::vector<std::string>& LevelEditor::FieldNames() {
    static const std::vector<std::string> names = {
        "type",     "displayName", "modelId", "mode",      "simpleData", "simpleData2", "simpleData3", "collider",
        "center",   "size",        "radius",  "isTrigger", "move",       "costTime",    "points",      "camera"};
    return names;
}

// Reads from the selected item's live records. No selection and an unknown name both give empty
// text.
std::string LevelEditor::FieldText(const std::string& field) const {
    LevelItem* item = Selected();
    if (!item) return {};
    const InteractItem& d = *item->_data;
    const IIParam_Collider& c = *item->_param_Collider;
    const IIParam_Move& m = *item->_param_Move;
    if (field == "type") return std::string(EnumToName(d.type));
    if (field == "displayName") return d.displayName;
    if (field == "modelId") return std::to_string(d.modelId);
    if (field == "mode") return std::string(EnumToName(d.mode));
    if (field == "simpleData") return d.simpleData;
    if (field == "simpleData2") return d.simpleData2;
    if (field == "simpleData3") return d.simpleData3;
    // The switch sits on the item, not in the record: a disabled collider shows None while its
    // record still holds a type. The move field works the same way.
    if (field == "collider") return item->enableCollider ? std::string(EnumToName(c.colliderType)) : "None";
    if (field == "center") return Vec(c.center);
    if (field == "size") return Vec(c.size);
    if (field == "radius") return Num(c.radius);
    if (field == "isTrigger") return c.isTrigger ? "true" : "false";
    if (field == "move") return item->enableMove ? std::string(EnumToName(m.moveMode)) : "None";
    if (field == "costTime") return Num(m.costTime);
    if (field == "points") {
        std::string s;
        // Gives text such as "1,0,0; 2,0,0", which SetField can read back because Split trims the
        // space after each semicolon.
        for (size_t i = 0; i < m.points.size(); ++i) s += (i ? "; " : "") + Vec(m.points[i]);
        return s;
    }
    if (field == "camera")
        return item->enableCamera ? engine::WriteJson(engine::JsonValue(item->_param_Camera->SerializeTable())) : "";
    return {};
}

// Works in two stages: the branches parse the text and, on success, fill apply; only then does
// Change run it. An apply left empty means an unknown field, a read-only one such as type, or
// unreadable text.
bool LevelEditor::SetField(const std::string& field, const std::string& raw) {
    LevelItem* item = Selected();
    if (!item) return false;
    const std::string text = Trim(raw);
    // Parse first; only a readable value makes an undo step.
    std::function<void()> apply;
    // The lambdas hold references into these records. That works because apply runs before this
    // method returns and no branch replaces the records referred to here.
    InteractItem& d = *item->_data;
    IIParam_Collider& c = *item->_param_Collider;
    IIParam_Move& m = *item->_param_Move;
    if (field == "displayName") {
        apply = [&d, text] { d.displayName = text; };
    } else if (field == "modelId") {
        auto v = Utility::StringToInt32(text, 0);
        if (v) apply = [&d, v] { d.modelId = *v; };
    } else if (field == "mode") {
        auto v = EnumAnyCase<InteractItem::InteractModel>(text);
        if (v) apply = [&d, v] { d.mode = *v; };
    } else if (field == "simpleData") {
        // The simpleData fields keep the raw text, as spaces at either end may be part of the
        // value; other fields use the trimmed text.
        apply = [&d, raw] { d.simpleData = raw; };
    } else if (field == "simpleData2") {
        apply = [&d, raw] { d.simpleData2 = raw; };
    } else if (field == "simpleData3") {
        apply = [&d, raw] { d.simpleData3 = raw; };
    } else if (field == "collider") {
        // Only the switch is cleared; this edit leaves the collider's type and sizes in the
        // record.
        if (IsNone(text)) apply = [item] { item->enableCollider = false; };
        else if (auto v = EnumAnyCase<IIParam_Collider::ColliderType>(text))
            apply = [item, &c, v] {
                item->enableCollider = true;
                c.colliderType = *v;
            };
    } else if (field == "center" || field == "size") {
        auto v = ParseVec(text);
        // One lambda serves both fields, so it takes its own copy of the name to choose the
        // member.
        if (v) apply = [&c, v, field] { (field == "center" ? c.center : c.size) = *v; };
    } else if (field == "radius") {
        auto v = ParseNum(text);
        if (v) apply = [&c, v] { c.radius = *v; };
    } else if (field == "isTrigger") {
        auto v = Utility::StringToBoolean(text, true);
        // Empty text is refused whatever the parser makes of it, so clearing the field does not
        // change the flag.
        if (v && !text.empty()) apply = [&c, v] { c.isTrigger = *v; };
    } else if (field == "move") {
        if (IsNone(text)) apply = [item] { item->enableMove = false; };
        else if (auto v = EnumAnyCase<IIParam_Move::MoveModel>(text))
            apply = [item, &m, v] {
                item->enableMove = true;
                m.moveMode = *v;
            };
    } else if (field == "costTime") {
        auto v = ParseNum(text);
        if (v) apply = [&m, v] { m.costTime = *v; };
    } else if (field == "points") {
        // Points are gathered aside, so one bad entry refuses the list and the old path stays
        // whole. A trailing semicolon leaves an empty last entry and is refused too. Empty text is
        // valid and removes the points without touching the path switch.
        std::vector<engine::Vector3> pts;
        bool ok = true;
        if (!text.empty())
            for (const std::string& p : Split(text, ';')) {
                auto v = ParseVec(p);
                if (!v) {
                    ok = false;
                    break;
                }
                pts.push_back(*v);
            }
        if (ok)
            apply = [item, &m, pts] {
                // Points make a path: a list typed in switches the path on.
                if (!pts.empty()) item->enableMove = true;
                m.points = pts;
                // An empty pointParams stays empty; otherwise it follows the new length. With 3
                // entries and 5 typed points, two default entries are added; with 2 points the
                // last one is cut.
                m.pointParams.resize(m.pointParams.empty() ? 0 : pts.size());
            };
    } else if (field == "camera") {
        if (text.empty()) {
            apply = [item] { item->enableCamera = false; };
        } else {
            // Decoded into a new record, so JSON that fails halfway leaves the current camera
            // record untouched.
            auto cam = std::make_shared<IIParam_Camera>();
            std::string error;
            engine::JsonParseResult parsed = engine::ParseJson(text);
            if (parsed && parsed.value->IsObject() && cam->DeserializeValue(*parsed.value, &error))
                apply = [item, cam] {
                    item->_param_Camera = cam;
                    item->enableCamera = true;
                };
        }
    }
    // Reports the text as typed, before trimming, and leaves record and history unchanged.
    if (!apply) {
        status = "\"" + raw + "\" is not a value for " + field;
        return false;
    }
    Change(
        [&] {
            apply();
            // Called inside the edit so that the after snapshot is taken once the item has handled
            // its new values.
            item->UpdateData();
        },
        "Set " + field + " of " + item->resName());
    return true;
}

}  // namespace pellum::levelmaker
