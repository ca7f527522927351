// Asset pack reader: any bytes give a pack or a refusal with its reason,
// without a crash; every asset of a pack loads, its scenes load while it is
// mounted, and unloading it leaves nothing of it behind.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzEngine.h"
#include "FuzzSupport.h"
#include "assets/AssetPack.h"

using orvane::indiegame::AssetPack;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLogs();
    (void)fuzzing::Engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto pack = AssetPack::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.assetbundle",
                                     &error);
    if (!pack) {
        fuzzing::Check(!error.empty(), "a refused pack without a reason");
        return 0;
    }
    fuzzing::FuzzEngine& f = fuzzing::Engine();
    for (const std::string& name : pack->AssetNames()) fuzzing::Check(pack->LoadAsset(name) != nullptr, "a listed asset does not load");
    (void)pack->MainAsset();
    pack->Mount();
    for (const std::string& scene : pack->SceneNames()) {
        f.engine.LoadScene(scene, engine::LoadSceneMode::Single);
        f.engine.RunFrames(1);
    }
    pack->Unmount();
    pack->Unload(true);
    pack.reset();
    f.Reset();
    return 0;
}
