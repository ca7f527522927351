/*
 * Reads a JSON asset pack into named assets and scenes, and lets the engine load those scenes
 * while the pack is mounted. FromBytes gives no pack at all once an entry is malformed. Templates
 * stay JSON until LoadAsset first asks for them, and are then built in the engine's asset scene.
 * Mounting puts one overlay, shared by the packs, in front of the engine's content source; it asks
 * mounted packs for a scene first and passes the rest on. The last pack to unmount puts the former
 * source back, and Unload empties a pack for good.
 */
#include "assets/AssetPack.h"

#include "engine/codec/Base64.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace orvane::indiegame {

namespace {

// Serves the scenes of mounted packs in front of the engine's own content.
class PackOverlay : public engine::ContentSource {
public:
    // Plain pointers, in mount order; a pack's destructor unmounts it, so none is left dangling.
    std::vector<AssetPack*> mounted;
    // The source that was in place before the overlay.
    engine::ContentSource* fallback = nullptr;
    // The engine the mounts belong to. It is only compared, never used, since that engine may be
    // gone.
    engine::Engine* engine = nullptr;

    std::shared_ptr<const engine::JsonValue> SceneJson(const std::string& name) override {
        if (auto s = AssetPack::FindMountedScene(name)) return s;
        return fallback ? fallback->SceneJson(name) : nullptr;
    }
    // Packs don't serve templates by path; those are reached through AssetPack::LoadAsset.
    std::shared_ptr<const engine::JsonValue> TemplateJson(const std::string& path) override {
        return fallback ? fallback->TemplateJson(path) : nullptr;
    }
};

PackOverlay& Overlay() {
    static PackOverlay o;
    return o;
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

std::shared_ptr<AssetPack> AssetPack::FromBytes(std::string_view bytes, const std::string& nameForLog,
                                                std::string* error) {
    auto parsed = engine::ParseJson(bytes);
    if (!parsed) {
        Fail(error, "Asset pack " + nameForLog + " is not readable: " + parsed.error);
        return nullptr;
    }
    const engine::JsonValue& root = *parsed.value;
    if (!root.IsObject() || root["format"].AsString() != kFormat) {
        Fail(error, "Asset pack " + nameForLog + " is not a " + kFormat + " file");
        return nullptr;
    }
    if (root["version"].AsInt(-1) != kVersion) {
        Fail(error, "Asset pack " + nameForLog + " has version " + engine::WriteJson(root["version"]) +
                        "; this build reads version " + std::to_string(kVersion));
        return nullptr;
    }
    std::shared_ptr<AssetPack> pack(new AssetPack());
    // A pack without a name of its own takes the name its caller gave for the log.
    pack->name_ = root["name"].AsString(nameForLog);
    pack->mainAsset_ = root["mainAsset"].AsString();
    for (const engine::JsonValue& e : root["assets"].AsArray()) {
        auto a = std::make_shared<PackAsset>();
        a->name = e["name"].AsString();
        // LoadAsset stops at the first match, so a second asset of the same name could never be
        // reached.
        if (a->name.empty() || pack->Contains(a->name)) {
            Fail(error, "Asset pack " + nameForLog + " has an asset without a name or a name twice");
            return nullptr;
        }
        // With several of these keys, "template" wins over "text" and "text" over "base64". A key
        // of the wrong type counts as absent: an entry with only "text": 5 is refused.
        if (const engine::JsonValue* t = e.Find("template"); t && t->IsObject()) {
            a->kind = PackAsset::Kind::Template;
            // Copied, because the parsed document ends with this function.
            a->node = std::make_shared<const engine::JsonValue>(*t);
        } else if (const engine::JsonValue* x = e.Find("text"); x && x->IsString()) {
            a->kind = PackAsset::Kind::Text;
            a->data = x->AsString();
        } else if (const engine::JsonValue* b = e.Find("base64"); b && b->IsString()) {
            auto raw = engine::Base64Decode(b->AsString());
            if (!raw) {
                Fail(error, "Asset pack " + nameForLog + ": asset \"" + a->name + "\" is not valid Base64");
                return nullptr;
            }
            a->kind = PackAsset::Kind::Bytes;
            a->data = std::move(*raw);
        } else {
            Fail(error, "Asset pack " + nameForLog + ": asset \"" + a->name +
                            "\" has none of \"template\", \"text\" or \"base64\"");
            return nullptr;
        }
        pack->assets_.push_back(std::move(a));
    }
    for (const engine::JsonValue& s : root["scenes"].AsArray()) {
        std::string name = s["name"].AsString();
        // An empty "roots" array is accepted; a missing one is not.
        if (name.empty() || !s["roots"].IsArray()) {
            Fail(error, "Asset pack " + nameForLog + " has a scene without a name or roots");
            return nullptr;
        }
        pack->scenes_.emplace_back(name, std::make_shared<const engine::JsonValue>(s));
    }
    return pack;
}

AssetPack::~AssetPack() { Unmount(); }

std::vector<std::string> AssetPack::AssetNames() const {
    std::vector<std::string> out;
    for (const auto& a : assets_) out.push_back(a->name);
    return out;
}

bool AssetPack::Contains(const std::string& assetName) const {
    return std::any_of(assets_.begin(), assets_.end(), [&](const auto& a) { return a->name == assetName; });
}

std::shared_ptr<PackAsset> AssetPack::LoadAsset(const std::string& assetName) {
    for (const auto& a : assets_) {
        if (a->name != assetName) continue;
        if (a->kind == PackAsset::Kind::Template && !a->object) {
            engine::Engine& e = engine::Engine::Get();
            engine::SceneObject* o = e.BuildFromJson(*a->node, e.AssetScene(), nullptr);
            // A "name" in the template's own JSON wins over the asset's name.
            if (o && !a->node->Find("name")) o->SetName(a->name);
            a->object = o;
        }
        return a;
    }
    return nullptr;
}

std::shared_ptr<PackAsset> AssetPack::MainAsset() {
    // A main asset name that matches nothing gives nullptr, not the first asset.
    if (!mainAsset_.empty()) return LoadAsset(mainAsset_);
    return assets_.empty() ? nullptr : LoadAsset(assets_.front()->name);
}

std::vector<std::string> AssetPack::SceneNames() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : scenes_) out.push_back(n);
    return out;
}

bool AssetPack::HasScene(const std::string& sceneName) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.first == sceneName; });
}

void AssetPack::Mount() {
    // Keeps a pack from being listed twice, and an unloaded one, which has no scenes left, from
    // being listed at all.
    if (mounted_ || unloaded_) return;
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    PackOverlay& o = Overlay();
    if (o.engine != e) {
        // A new engine (tests make one per case): mounts of the old one are gone.
        for (AssetPack* p : o.mounted) p->mounted_ = false;
        o.mounted.clear();
        o.engine = e;
    }
    // Without this check a second mount would make the overlay its own fallback, and a lookup that
    // no pack answers would call itself without end.
    if (e->Content() != &o) {
        o.fallback = e->Content();
        e->SetContentSource(&o);
    }
    o.mounted.push_back(this);
    mounted_ = true;
}

void AssetPack::Unmount() {
    if (!mounted_) return;
    mounted_ = false;
    PackOverlay& o = Overlay();
    o.mounted.erase(std::remove(o.mounted.begin(), o.mounted.end(), this), o.mounted.end());
    engine::Engine* e = engine::Engine::Current();
    // The former source comes back only when no pack is left and the overlay is still the current
    // engine's source; one that was installed since then stays.
    if (o.mounted.empty() && e && e == o.engine && e->Content() == &o) e->SetContentSource(o.fallback);
}

void AssetPack::Unload(bool unloadAllLoadedObjects) {
    // Done first, so that the overlay no longer lists this pack when its scenes are cleared.
    Unmount();
    if (unloadAllLoadedObjects)
        for (auto& a : assets_)
            if (engine::SceneObject* obj = a->object.Get()) engine::SceneObject::DestroyImmediate(obj);
    // Objects kept by Unload(false) live on, but the pack forgets them here, so a later
    // Unload(true) won't destroy them.
    assets_.clear();
    scenes_.clear();
    unloaded_ = true;
}

std::shared_ptr<const engine::JsonValue> AssetPack::FindMountedScene(const std::string& sceneName) {
    PackOverlay& o = Overlay();
    // Mounts made for an earlier engine don't count for the current one.
    if (o.engine != engine::Engine::Current()) return nullptr;
    // Searched from the newest mount back: if A and then B are mounted and both hold "Level1", B's
    // is used.
    for (auto it = o.mounted.rbegin(); it != o.mounted.rend(); ++it)
        for (const auto& [n, s] : (*it)->scenes_)
            if (n == sceneName) return s;
    return nullptr;
}

}  // namespace orvane::indiegame
