// --screenshot in a headless run: the picture shows the frame (drawn
// offscreen), the run plays exactly as it does without pictures, and a run
// that cannot draw says so and fails instead of writing a blank image.
#include "engine/render/ImageFile.h"
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testing_support::Slurp;

class HeadlessShots : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qr-shots-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Exit status of a headless run of `frames` frames; its output in out.txt.
    int Run(const std::string& env, const std::string& args, const std::string& data) {
        std::string cmd = env + " \"" + std::getenv("QR_GAME") + "\" --headless --seed 5 --frames 150 --data-dir \"" +
                          (dir / data).string() + "\" " + args + " > \"" + (dir / "out.txt").string() + "\" 2>&1";
        int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string P(const char* name) { return (dir / name).string(); }
    // The trace without its log lines (those name the pictures written).
    std::string TraceWithoutLog(const char* name) {
        std::istringstream in(Slurp(dir / name));
        std::string line, kept;
        while (std::getline(in, line))
            if (line.find("\"kind\":\"log\"") == std::string::npos) kept += line + "\n";
        return kept;
    }
    fs::path dir;
};

// Pixels clearly lighter than the boot card's near-black background.
int LitPixels(const engine::ImageRgba& img) {
    int lit = 0;
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
        if (img.pixels[i] > 80 || img.pixels[i + 1] > 80 || img.pixels[i + 2] > 80) ++lit;
    return lit;
}

}  // namespace

TEST_F(HeadlessShots, APictureShowsTheFrameAndTheRunPlaysTheSame) {
    ASSERT_EQ(Run("", "--events " + P("plain.jsonl"), "a"), 0);
    ASSERT_EQ(Run("", "--events " + P("shots.jsonl") + " --screenshot 120:" + P("card.png"), "b"), 0)
        << Slurp(dir / "out.txt");
    std::string bytes = Slurp(dir / "card.png");
    ASSERT_FALSE(bytes.empty()) << "no picture written";
    engine::ImageRgba img;
    std::string error;
    ASSERT_TRUE(engine::DecodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), img, error)) << error;
    EXPECT_EQ(img.width, 1280);
    EXPECT_EQ(img.height, 720);
    // Frame 120 is the first start-up card: light text on a dark screen.
    EXPECT_GT(LitPixels(img), 2000) << "the picture is blank";
    EXPECT_EQ(TraceWithoutLog("plain.jsonl"), TraceWithoutLog("shots.jsonl"))
        << "drawing the pictures changed what the run did";
}

TEST_F(HeadlessShots, ARunThatCannotDrawFailsInsteadOfWritingABlankPicture) {
    EXPECT_EQ(Run("SDL_VIDEODRIVER=no-such-driver", "--screenshot 120:" + P("card.png"), "c"), 1);
    EXPECT_FALSE(fs::exists(dir / "card.png"));
    EXPECT_NE(Slurp(dir / "out.txt").find("--screenshot in a headless run needs an offscreen OpenGL context"),
              std::string::npos)
        << Slurp(dir / "out.txt");
    // Without pictures the same machine plays headless as ever.
    EXPECT_EQ(Run("SDL_VIDEODRIVER=no-such-driver", "", "d"), 0);
}
