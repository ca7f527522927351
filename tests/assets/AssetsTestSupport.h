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
#include <cstdint>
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

    // Writes a silent mono 16-bit WAV of `seconds` at `rate` samples per
    // second to <content>/Resources/Audio/<path>.wav.
    void WriteSilentClip(const std::string& path, float seconds, uint32_t rate = 1000) {
        const uint32_t frames = static_cast<uint32_t>(seconds * rate);
        std::string wav;
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(char((v >> (8 * i)) & 0xff)); };
        auto u16 = [&](uint16_t v) { wav.push_back(char(v & 0xff)); wav.push_back(char(v >> 8)); };
        wav += "RIFF";
        u32(36 + frames * 2);
        wav += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        wav += "data";
        u32(frames * 2);
        wav.append(frames * 2, '\0');
        WriteContent("Resources/Audio/" + path + ".wav", wav);
    }

    std::filesystem::path root;

private:
    static void Write(const std::filesystem::path& p, const std::string& text) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
};

}  // namespace testing_support
