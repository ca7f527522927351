// The engine's object form (templates and scenes): any JSON builds an object
// tree, or is refused, without a crash or a hang. The input stands as the
// template "Fuzz/Self" (so it may name itself, or a nested node may) and,
// when it has "roots", as the scene "Fuzz", which is loaded and run for a
// frame.
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzEngine.h"
#include "FuzzSupport.h"
#include "engine/core/SceneObject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    (void)fuzzing::Engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) return 0;
    fuzzing::FuzzEngine& f = fuzzing::Engine();
    auto json = std::make_shared<const engine::JsonValue>(std::move(*parsed.value));
    f.content.templates["Fuzz/Self"] = json;
    f.content.templates["Fuzz/Other"] = json;
    engine::Engine& e = f.engine;
    // Built as a template (nothing runs), then a copy in the scene, awake.
    if (engine::SceneObject* o = e.BuildFromJson(*json, e.AssetScene(), nullptr))
        (void)e.Instantiate(o, nullptr, e.ActiveScene());
    (void)e.LoadTemplate("Fuzz/Self");
    if (json->Find("roots")) {
        f.content.scenes["Fuzz"] = json;
        e.LoadScene("Fuzz", engine::LoadSceneMode::Single);
        e.RunFrames(1);
    }
    f.Reset();
    return 0;
}
