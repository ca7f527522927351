#pragma once
// A test fixture with a scene to put video players in, and the content's
// app package configured.
#include "engine/core/SceneObject.h"
#include "engine/resources/AppPaths.h"
#include "engine/video/VideoPlayer.h"
#include "support/EngineHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace video_test {

using namespace engine;

// Whether libmpv is mapped into this process now.
inline bool MpvMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libmpv") != std::string::npos) return true;
    return false;
}

class VideoPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* content = std::getenv("QR_CONTENT");
        ASSERT_NE(content, nullptr) << "tests run with QR_CONTENT set by ctest";
        AppPaths::Configure(content);
    }
    void TearDown() override { VideoPlayer::EnableDecoding(false); }

    // An inactive object with a player, ready to be shown like a screen.
    VideoPlayer* NewPlayer(const std::string& url) {
        auto* o = SceneObject::Create("UI_Logo_Sornet");
        o->SetActive(false);
        auto* v = o->AddComponent<VideoPlayer>();
        v->url = url;
        v->AddStartedListener([this](VideoPlayer& p) { events.push_back("started " + std::to_string(p.HasStarted())); });
        v->AddFinishedListener([this](VideoPlayer&) { events.push_back("finished"); });
        return v;
    }

    testing_support::EngineHarness h;
    std::vector<std::string> events;
};

}  // namespace video_test
