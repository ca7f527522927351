/*
 * Gives a test its own engine, whose scenes and templates come from two maps in memory. AddScene
 * and AddTemplate parse the JSON at once and store it under a name; the engine asks for it by that
 * name later, so it has to be added before something loads it. A name that was never added gives
 * null.
 */
#pragma once
// A fresh engine per test, with in-memory content and a log capture.
//   EngineHarness h;
//   h.AddTemplate("Box", R"({"name":"Box","components":[...]})");
//   h.RunFrames(3);
#include "engine/codec/Json.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <map>
#include <memory>
#include <string>

namespace testing_support {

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

inline std::shared_ptr<const engine::JsonValue> MustParse(const std::string& text) {
    auto r = engine::ParseJson(text);
    // Throwing here points to the test's own bad JSON, before it could pass for missing content.
    if (!r) throw std::runtime_error("test JSON does not parse: " + r.error);
    return std::make_shared<engine::JsonValue>(*r.value);
}

class EngineHarness {
public:
    explicit EngineHarness(engine::EngineConfig cfg = {}) : engine(cfg) {
        // The console switch is static and outlives the harness, so the destructor turns it back
        // on.
        engine::Log::SetConsoleEnabled(false);
        engine.SetContentSource(&content);
    }
    ~EngineHarness() { engine::Log::SetConsoleEnabled(true); }
    void RunFrames(int n) { engine.RunFrames(n); }
    void AddScene(const std::string& name, const std::string& json) { content.scenes[name] = MustParse(json); }
    void AddTemplate(const std::string& path, const std::string& json) { content.templates[path] = MustParse(json); }

    engine::LogCapture log;
    // Declared before the engine, which holds a pointer to it: members are destroyed in reverse
    // order, so the engine goes first.
    MemoryContent content;
    engine::Engine engine;
};

}  // namespace testing_support
