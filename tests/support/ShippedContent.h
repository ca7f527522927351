#pragma once
// Tests that read the game's own content/ (ctest sets QR_CONTENT to it):
//   engine::Resources resources;
//   ASSERT_TRUE(testing_support::UseShippedContent(h.engine, resources, scratchDir));
// The app's data and cache folders go under `scratch`; `resources` becomes
// the engine's content source and must outlive its use.
#include "engine/core/Engine.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <filesystem>

namespace testing_support {

// False (and nothing changed) when QR_CONTENT is not set.
inline bool UseShippedContent(engine::Engine& engine, engine::Resources& resources,
                              const std::filesystem::path& scratch) {
    const char* content = std::getenv("QR_CONTENT");
    if (!content) return false;
    engine::AppPaths::Configure(content, (scratch / "data").string(), (scratch / "cache").string());
    engine::Resources::ClearCache();
    engine.SetContentSource(&resources);
    return true;
}

}  // namespace testing_support
