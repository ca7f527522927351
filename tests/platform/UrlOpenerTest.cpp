/*
 * Checks which URLs UrlOpener hands on and what it logs about the others. SetUp swaps the launcher
 * for one that stores the argument vector and reports success, so no browser starts.
 */
#include "platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using orvane::indiegame::UrlOpener;

namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UrlOpener::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    // The launcher is static and captures this fixture, so it must not outlive it.
    void TearDown() override { UrlOpener::SetLauncher(nullptr); }
    std::vector<std::vector<std::string>> launched;
    engine::LogCapture log;
};

TEST_F(UrlOpenerTest, WebPagesAreHandedToXdgOpenAsOneArgument) {
    // Characters with a meaning to a shell must arrive unchanged inside one argument.
    const std::string url = "https://example.org/get?a=1&b=$(reboot);x";
    EXPECT_TRUE(UrlOpener::OpenURL(url));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(UrlOpener::OpenURL("HTTP://Example.org/"));
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", url}));
}

TEST_F(UrlOpenerTest, EverythingElseIsLoggedAndIgnored) {
    for (const std::string& url :
         {std::string(""), std::string("file:///etc/passwd"), std::string("javascript:alert(1)"),
          std::string("-a http://x"), std::string("http://"), std::string("https:///path"),
          std::string("http://a b"), std::string("http://a\nb"), std::string("ftp://example.org"),
          std::string("smb://host/share"), "http://" + std::string(UrlOpener::kMaxUrlLength, 'a')})
        EXPECT_FALSE(UrlOpener::OpenURL(url)) << url;
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(log.Count("warning: Not opening"), 11);
}

TEST_F(UrlOpenerTest, AHandlerThatCannotStartIsReported) {
    UrlOpener::SetLauncher([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(UrlOpener::OpenURL("http://example.org"));
    EXPECT_TRUE(log.Contains("error: Couldn't start xdg-open"));
}

}  // namespace
