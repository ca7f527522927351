// The simple-data conventions of LevelItem (see LevelItem.h): wall corners,
// colour-box colours and star heights, between the record's text fields and
// the model's children.
#include "editor/LevelItem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextNumber.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/InteractItem.h"
#include "game/SimpleData.h"
#include "game/Utility.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace pellum::levelmaker {

namespace {

using Type = InteractItemType;

// Splits at commas and trims spaces from each part. Empty parts are kept, so "1,2," gives three
// parts with the last one empty, and an empty text gives one part; the callers' count checks rely
// on this. The parts are views into s and are valid only while that text is unchanged.
std::vector<std::string_view> SplitCommas(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = s.find(',', start);
        std::string_view part = s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        out.push_back(part);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

std::optional<uint8_t> ParseByte(std::string_view s) {
    std::optional<int32_t> v = engine::ParseInt32(s);
    // Checked before the cast, where 256 would otherwise wrap to 0.
    if (!v || *v < 0 || *v > 255) return std::nullopt;
    return static_cast<uint8_t>(*v);
}

std::optional<float> ParseFloat(std::string_view s) {
    if (s.empty()) return std::nullopt;
    return Utility::StringToSingle(s, 0);
}

// Three comma-separated floats.
std::optional<engine::Vector3> ParseVector(std::string_view s) {
    auto parts = SplitCommas(s);
    if (parts.size() != 3) return std::nullopt;
    // An empty part counts as missing, so "1,,3" is refused as a whole although it has three
    // parts.
    auto x = ParseFloat(parts[0]), y = ParseFloat(parts[1]), z = ParseFloat(parts[2]);
    if (!x || !y || !z) return std::nullopt;
    return engine::Vector3{*x, *y, *z};
}

std::string VectorText(engine::Vector3 v) {
    return Utility::NumberText(v.x) + "," + Utility::NumberText(v.y) + "," + Utility::NumberText(v.z);
}

// Clamping keeps colours brighter than 1 inside a byte. Rounding to nearest gives 0.5 * 255 =
// 127.5 -> 128, and a byte divided by 255 on reading comes back as the same byte.
uint8_t ToByte(float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }

// Clears the record's own field, so the bad text is gone from the next save unless a write fills
// it again.
void Reset(std::string& field, const char* name) {
    field.clear();
    engine::Log::Info(std::string(name) + "已重置");
}

engine::Material* OwnMaterialOf(engine::SceneObject* o) {
    auto* r = o ? o->GetComponent<engine::Renderer>() : nullptr;
    return r ? r->GetMaterial().get() : nullptr;
}

// Does the same as Tidy in LevelItem.cpp, which is local to that file. The two must stay alike, or
// positions and simple data would be rounded differently.
float Snap(float v) {
    const float r = std::round(v * 1e4f) / 1e4f;
    const float out = std::fabs(v - r) < 1e-5f ? r : v;
    return out == 0.f ? 0.f : out;
}

}  // namespace

void LevelItem::WriteSimpleData() {
    InteractItem& d = *_data;
    switch (d.type) {
    case Type::Wall:
    case Type::NoBorderWall: {
        // Corners are collected in a local object and stored only after the loop, so a model
        // lacking one of them cannot leave a partial list in the record.
        SimpleData corners;
        for (const std::string& n : wallNames) {
            engine::SceneObject* c = ModelChild(n);
            if (!c) return;  // kept as stored
            const engine::Vector3 p = c->GetTransform()->Position();
            corners.positions.push_back({Snap(p.x), Snap(p.y), Snap(p.z)});
        }
        d.simpleData3 = corners.ToJson();
        break;
    }
    case Type::ColorBox: {
        engine::SceneObject* box = ModelChild("S03_Box01");
        engine::Material* m = OwnMaterialOf(box);
        if (!m) return;
        const engine::Color c = m->GetMainColor();
        // A colour of (1, 0.5, 0, 1) is written as "255,128,0,255".
        d.simpleData3 = std::to_string(ToByte(c.r)) + "," + std::to_string(ToByte(c.g)) + "," +
                        std::to_string(ToByte(c.b)) + "," + std::to_string(ToByte(c.a));
        break;
    }
    case Type::Star:
    case Type::Star2: {
        engine::SceneObject* point = ModelChild("Network_Point");
        if (!point) return;
        // Only the height is kept; reading puts the point back with x and z at 0.
        const float h = Snap(point->GetTransform()->LocalPosition().y);
        d.simpleData2 = Utility::NumberText(h);
        if (engine::SceneObject* mirror = ModelChild("Network_Point_Mirror")) {
            engine::Vector3 p = mirror->GetTransform()->LocalPosition();
            p = {Snap(p.x), Snap(p.y), Snap(p.z)};
            // A mirror straight opposite the point is the default and is stored as empty text:
            // with height 2, a mirror at (0, -2, 0) writes nothing, while one at (0, -3, 0) is
            // written out. Empty text lets the mirror follow the height on reading.
            d.simpleData3 = (p == engine::Vector3{0, -h, 0} || p == engine::Vector3{0, Snap(-h), 0}) ? "" : VectorText(p);
        }
        break;
    }
    default:
        break;
    }
}

void LevelItem::ReadSimpleData() {
    InteractItem& d = *_data;
    switch (d.type) {
    case Type::Wall:
    case Type::NoBorderWall: {
        // No text means nothing was stored, so the model's own corners stay and no reset is
        // logged.
        if (d.simpleData3.empty()) return;
        SimpleData corners;
        // At least four positions are needed for the indexing below; further ones are ignored.
        if (!corners.FromJsonOverwrite(d.simpleData3) || corners.positions.size() < wallNames.size()) {
            Reset(d.simpleData3, "simpleData3");
            return;
        }
        for (size_t i = 0; i < wallNames.size(); ++i)
            if (engine::SceneObject* c = ModelChild(wallNames[i])) c->GetTransform()->SetPosition(corners.positions[i]);
        break;
    }
    case Type::ColorBox: {
        if (d.simpleData3.empty()) return;
        auto parts = SplitCommas(d.simpleData3);
        std::optional<uint8_t> v[4];
        bool ok = parts.size() == 4;
        // Stops at the first bad part. Every part is parsed before a material is touched, so a
        // half-read colour is never applied.
        for (size_t i = 0; ok && i < 4; ++i) ok = (v[i] = ParseByte(parts[i])).has_value();
        if (!ok) {
            Reset(d.simpleData3, "simpleData3");
            return;
        }
        const engine::Color c{*v[0] / 255.f, *v[1] / 255.f, *v[2] / 255.f, *v[3] / 255.f};
        if (engine::Material* m = OwnMaterialOf(ModelChild("S03_Box01"))) m->SetMainColor(c);
        if (engine::Material* m = OwnMaterialOf(ModelChild("S03_Box01_Light"))) m->SetColor("_TintColor", c);
        break;
    }
    case Type::Star:
    case Type::Star2: {
        // Stays empty when the height is missing or was reset; the point and the default mirror
        // position are then left alone.
        std::optional<float> h;
        if (!d.simpleData2.empty()) {
            h = ParseFloat(d.simpleData2);
            if (!h) Reset(d.simpleData2, "simpleData2");
        }
        if (h)
            if (engine::SceneObject* p = ModelChild("Network_Point")) p->GetTransform()->SetLocalPosition({0, *h, 0});
        engine::SceneObject* mirror = ModelChild("Network_Point_Mirror");
        if (!d.simpleData3.empty()) {
            auto v = ParseVector(d.simpleData3);
            if (!v) {
                Reset(d.simpleData3, "simpleData3");
            } else {
                if (mirror) mirror->GetTransform()->SetLocalPosition(*v);
                // Leaves the switch, so a readable mirror position takes precedence over the
                // default below, even when the mirror child is not there yet.
                break;
            }
        }
        // Reached when the mirror text is empty or has just been reset: height 2 puts the mirror
        // at (0, -2, 0).
        if (h && mirror) mirror->GetTransform()->SetLocalPosition({0, -*h, 0});
        break;
    }
    default:
        break;
    }
}

}  // namespace pellum::levelmaker
