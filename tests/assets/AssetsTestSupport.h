#pragma once
// A fresh engine with the asset classes registered and a content folder of
// its own on disk (text assets and package files are read from disk;
// templates and scenes can also come from memory).
#include "support/EngineHarness.h"

#include "assets/AssetsTypes.h"
#include "framework/FrameworkTypes.h"
#include "framework/MBSingleton.h"

#include "engine/core/Time.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace testing_support {

class AssetsHarness : public EngineHarness {
public:
    AssetsHarness() {
        pellum::common::RegisterFrameworkTypes();
        orvane::indiegame::RegisterAssetsTypes();
        pellum::common::ResetComponentSingletonsForTests();
        static int counter = 0;
        root = std::filesystem::temp_directory_path() /
               ("qr-assets-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "content" / "Resources");
        std::filesystem::create_directories(root / "content" / "Package");
        std::filesystem::create_directories(root / "content" / "Scenes");
        engine::AppPaths::Configure((root / "content").string(), (root / "data").string(), (root / "cache").string());
        engine::Resources::ClearCache();
    }
    ~AssetsHarness() {
        pellum::common::ResetComponentSingletonsForTests();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Writes `text` to <content>/<relative>, creating folders.
    void WriteContent(const std::string& relative, const std::string& text) { Write(root / "content" / relative, text); }
    void WriteData(const std::string& relative, const std::string& text) { Write(root / "data" / relative, text); }

    // Runs frames until `done` (checked after each) or `maxFrames`; a short
    // real pause between frames lets background transfers progress.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            engine.RunFrame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::filesystem::path root;

private:
    static void Write(const std::filesystem::path& p, const std::string& text) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
};

}  // namespace testing_support
