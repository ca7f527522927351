#pragma once
// A headless engine for the fuzz targets that build objects, with the
// engine's component classes registered and content held in memory: the
// target puts the input where a template or a scene would be found.
#include <map>
#include <memory>
#include <string>

#include "engine/app/StandardPlatform.h"
#include "engine/codec/Json.h"
#include "engine/core/Engine.h"

namespace fuzzing {

class MemoryContent : public engine::ContentSource {
public:
    std::map<std::string, std::shared_ptr<const engine::JsonValue>> scenes, templates;
    std::shared_ptr<const engine::JsonValue> SceneJson(const std::string& n) override {
        auto it = scenes.find(n);
        return it == scenes.end() ? nullptr : it->second;
    }
    std::shared_ptr<const engine::JsonValue> TemplateJson(const std::string& p) override {
        auto it = templates.find(p);
        return it == templates.end() ? nullptr : it->second;
    }
};

struct FuzzEngine {
    MemoryContent content;
    engine::Engine engine;
    FuzzEngine() {
        engine::RegisterEngineTypes();
        engine.SetContentSource(&content);
        content.scenes["Empty"] = std::make_shared<engine::JsonValue>(engine::JsonObject());
    }
    // Back to no objects and no templates (what one input built is gone).
    void Reset() {
        engine.ClearTemplateCache();
        engine.LoadScene("Empty", engine::LoadSceneMode::Single);
        engine.RunFrames(1);
        content.templates.clear();
    }
};

inline FuzzEngine& Engine() {
    static FuzzEngine* e = new FuzzEngine();  // lives until exit, as the game's does
    return *e;
}

}  // namespace fuzzing
