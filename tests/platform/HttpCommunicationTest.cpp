/*
 * Tests the check for a newer app version, from comparing version strings up to a full request
 * against a local HTTP server. GetAppVersion posts a signed form and calls back with the parsed
 * answer, or with null when anything fails. DecideUpdate then turns that answer into a forced, an
 * optional or no prompt. The host override and the time-out are shared by the whole process, so
 * the service fixture puts both back after each test.
 */
#include "platform/HttpCommunication.h"

#include "support/TestHttpServer.h"
#include "platform/PlatformTestSupport.h"

#include "BuildSettings.h"

#include "engine/codec/Md5.h"

#include <gtest/gtest.h>

#include <atomic>

using orvane::indiegame::HttpCommunication;
using testing_support::PlatformHarness;
using testing_support::TestHttpServer;
using VersionInfo = HttpCommunication::VersionInfo;
using Prompt = HttpCommunication::UpdatePrompt;

namespace {

VersionInfo::Result Server(const std::string& version) {
    VersionInfo::Result r;
    r.last_client_version = version;
    return r;
}

TEST(NeedUpdateTest, ServerVersionsAreComparedPartByPartFromTheFirst) {
    engine::LogCapture log;
    // Parts are compared as numbers, not as text: 1.10 is newer than 1.9 because 10 > 9. Spaces
    // around a number are tolerated, so " 2 .0" reads as 2.0.
    struct Case {
        const char* server;
        const char* app;
        bool need;
    } cases[] = {
        {"", "1.2.3", false},        {"1.2.3", "1.2.3", false},   {"1.2.4", "1.2.3", true},
        {"1.3.0", "1.2.9", true},    {"1.0.0", "2.0.0", false},   {" 2 .0", "1.0", true},
        // The first part that differs decides: an older server version with
        // a greater later part is not an update.
        {"1.0.9", "1.1.0", false},   {"1.5", "2.0", false},       {"0.9.9", "1.0.0", false},
        {"2.0", "1.9.9", true},      {"1.10", "1.9", true},       {"1.9", "1.10", false},
        // A missing part counts as 0.
        {"1.3", "1.2.3", true},      {"1.2", "1.2.3", false},     {"1.2.3.0", "1.2.3", false},
        {"1.2.3.1", "1.2.3", true},  {"1.2.3", "1.2", true},      {"1", "1.0.0", false},
        {"1.x.3", "1.2.3", false},   {"1.2.", "1.2.3", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Server(c.server).NeedUpdate(c.app), c.need) << c.server << " vs " << c.app;
    // Two cases have a part that is no number, the x in 1.x.3 and the empty end of 1.2., and the
    // exact count shows that ordinary versions log nothing.
    EXPECT_EQ(log.Count("error: NeedUpdate: version part"), 2);
}

// A prompt needs all three at once: code 100, a server version above 1.0.0, and flag 1 for Force
// or 2 for Weak. Each None case breaks one of these.
TEST(DecideUpdateTest, OnlyAnOkAnswerWithANewerVersionAndAKnownFlagPrompts) {
    auto info = [](const char* code, const char* version, const char* flag) {
        VersionInfo v;
        v.code = code;
        v.result.last_client_version = version;
        v.result.force_update = flag;
        v.result.tiptxt = "New%20rooms%21";
        return v;
    };
    struct Case {
        VersionInfo v;
        Prompt prompt;
    } cases[] = {
        {info("100", "1.1.0", "1"), Prompt::Force}, {info("100", "1.1.0", "2"), Prompt::Weak},
        {info("100", "1.1.0", "-1"), Prompt::None}, {info("100", "1.1.0", "3"), Prompt::None},
        {info("101", "1.1.0", "1"), Prompt::None},  {info("100", "1.0.0", "1"), Prompt::None},
        // An older server version never locks a newer build out, even forced.
        {info("100", "0.9.9", "1"), Prompt::None},  {info("100", "0.9.10", "2"), Prompt::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpCommunication::DecideUpdate(&c.v, "1.0.0").prompt, c.prompt)
            << c.v.code << " " << c.v.result.last_client_version << " " << c.v.result.force_update;
    // Null is what a failed check hands to its callback, so it has to be accepted here.
    EXPECT_EQ(HttpCommunication::DecideUpdate(nullptr, "1.0.0").prompt, Prompt::None);
    // The text arrives percent-encoded and is decoded in the decision: %20 becomes a space and %21
    // an exclamation mark.
    EXPECT_EQ(HttpCommunication::DecideUpdate(&cases[0].v, "1.0.0").result.tiptxt, "New rooms!");
}

// The version service as the platform runs it: it checks the form and the
// token, then answers as `mode` says.
class VersionServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.server.Post(HttpCommunication::kVersionPath, [this](const httplib::Request& req, httplib::Response& res) {
            std::string ts = req.get_param_value("ts");
            // A prefix test that fixes the order of the fields as well as their values. The token
            // must be the MD5 hex of the secret, the timestamp and a closing bar.
            bool formOk = req.body.rfind("gameid=" + std::string(buildsettings::kUpdateGameId) + "&ac=readgameversion&ts=" +
                                             ts + "&token=", 0) == 0 &&
                          !ts.empty() &&
                          req.get_param_value("token") ==
                              engine::Md5Hex(std::string(buildsettings::kUpdateSignSecret) + ts + "|");
            if (!formOk) {
                res.status = 403;
                return;
            }
            // Counted after the form check and before the answer is chosen, so a rejected request
            // is not counted but one that later hangs is.
            ++checkedRequests;
            // A local copy, so a handler held at the gate goes on with the value it started with.
            const std::string m = mode;
            if (m == "500") res.status = 500;
            if (m == "garbage") res.set_content("<html>maintenance</html>", "text/html");
            if (m == "hang") server.WaitAtGate();
            if (m == "1" || m == "2")
                res.set_content(R"({"code": "100", "result": {"msg": "", "download_url": "https://example.org/get",
                                "tiptxt": "Rooms%20are%20waiting", "force_update": ")" + m +
                                    R"(", "last_client_version": "99.0.0"}})",
                                "application/json");
        });
        server.Start();
        // Set before the first check, so that requests go to the local server.
        HttpCommunication::SetHostOverride(server.Host());
        http = HttpCommunication::Instance();
    }
    void TearDown() override {
        // An empty string removes the override.
        HttpCommunication::SetHostOverride("");
        Common::NetRequest::SetTimeoutSeconds(Common::NetRequest::kDefaultTimeoutSeconds);
    }

    // Runs the version check to its callback.
    std::shared_ptr<VersionInfo> Check() {
        // A separate flag is needed because a null result alone could not be told apart from a
        // callback that never came.
        bool called = false;
        std::shared_ptr<VersionInfo> got;
        http->GetAppVersion<VersionInfo>([&](std::shared_ptr<VersionInfo> v) {
            called = true;
            got = v;
        });
        EXPECT_TRUE(h.RunUntil([&] { return called; }));
        return got;
    }

    TestHttpServer server;
    PlatformHarness h;
    HttpCommunication* http = nullptr;
    // Selects the next answer: "1" and "2" are sent back as force_update, while "500", "garbage"
    // and "hang" are the failures. Set it before starting a check.
    std::string mode;
    std::atomic<int> checkedRequests{0};
};

TEST_F(VersionServiceTest, ForcedAndOptionalAnswersAreParsedIntoPrompts) {
    for (const char* flag : {"1", "2"}) {
        mode = flag;
        std::shared_ptr<VersionInfo> v = Check();
        ASSERT_TRUE(v) << flag;
        EXPECT_EQ(v->code, "100");
        EXPECT_EQ(v->result.download_url, "https://example.org/get");
        // Called without a version, so the server's 99.0.0 is compared with the app's own.
        EXPECT_TRUE(v->result.NeedUpdate());
        auto d = HttpCommunication::DecideUpdate(v.get());
        EXPECT_EQ(d.prompt, mode == "1" ? Prompt::Force : Prompt::Weak);
        EXPECT_EQ(d.result.tiptxt, "Rooms are waiting");
    }
    EXPECT_EQ(checkedRequests, 2);
    EXPECT_TRUE(h.log.Contains("info: VersionInfo {\"code\": \"100\""));
    // The answer is logged for diagnosis, but the signing secret must not turn up in any line.
    for (const std::string& line : h.log.Lines()) EXPECT_EQ(line.find(buildsettings::kUpdateSignSecret), std::string::npos);
}

TEST_F(VersionServiceTest, GarbageErrorsAndTimeOutsCallBackEmpty) {
    // Keeps the hanging case short; TearDown restores the default.
    Common::NetRequest::SetTimeoutSeconds(0.3);
    for (const char* m : {"garbage", "500", "hang"}) {
        mode = m;
        EXPECT_EQ(Check(), nullptr) << m;
    }
    // All three requests arrived correctly signed, so the empty results come from the answers and
    // not from a refused form.
    EXPECT_EQ(checkedRequests, 3);
    // The 500 and the time-out count as network errors. The garbage page arrives as a normal
    // answer and fails later, when it is parsed, with a message of its own.
    EXPECT_EQ(h.log.Count("info: VersionInfo isNetworkError"), 2);
    EXPECT_TRUE(h.log.Contains("error: VersionInfo answer is not a JSON object"));
}

TEST_F(VersionServiceTest, WithNoHostTheCheckFailsAtOnceAndTheBootGoesOn) {
    HttpCommunication::SetHostOverride("");
    // Runs the check only when the build has no host of its own, so the test never contacts a real
    // service.
    if (std::string(buildsettings::kUpdateHost).empty()) {
        EXPECT_EQ(Check(), nullptr);
        EXPECT_TRUE(h.log.Contains("info: VersionInfo isNetworkError"));
    }
    // An override that carries a path and a query is no plain host and is refused with a warning.
    HttpCommunication::SetHostOverride("example.org/evil?x=");
    EXPECT_TRUE(h.log.Contains("warning: Update host \"example.org/evil?x=\" ignored"));
}

TEST_F(VersionServiceTest, AnInactiveCheckerCallsBackEmptyAtOnce) {
    http->Owner()->SetActive(false);
    bool called = false;
    http->GetAppVersion<VersionInfo>([&](std::shared_ptr<VersionInfo> v) {
        called = true;
        EXPECT_EQ(v, nullptr);
    });
    // No frame has run, so the callback must have come from within GetAppVersion; a caller waiting
    // on it is not left hanging.
    EXPECT_TRUE(called);
}

}  // namespace
