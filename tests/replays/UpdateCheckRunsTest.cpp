// Boots the game binary headless against a local version service and checks
// what the boot does with each kind of answer, through the event trace.
//
// Headless frames run as fast as the machine allows while the version
// request (and its 10 s time-out) runs on wall time, so no fixed frame count
// is right for every machine. Each run is therefore watched: the test reads
// the trace while the game runs and stops the game once the case has seen
// what it waits for (SIGTERM: the exit status of these runs says nothing;
// the replay runs cover ordinary ends):
//   StartMenu     "screen.show UI_StartMenu" (the boot went on);
//   ScreenStays   the update screen was shown and the game then ran 600
//                 more frames (10 game seconds) with it.
// Taps repeat every kTapEvery frames, so one lands once the screen has
// animated in whenever the answer arrives, and their trace lines tell how
// far the game has run.
#include "support/TestHttpServer.h"

#include "BuildSettings.h"

#include "engine/codec/Json.h"
#include "engine/codec/Md5.h"
#include "platform/HttpCommunication.h"
#include "TraceFile.h"
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using orvane::indiegame::HttpCommunication;
using testing_support::Slurp;
using testing_support::TestHttpServer;

namespace {

constexpr int kFirstTap = 800;
constexpr int kTapEvery = 50;
constexpr int kLastTap = 20000;
constexpr int kScreenStaysFrames = 600;
// A run that has not seen its end by then has failed; the time-out case
// needs a little over 10 s.
constexpr auto kRunDeadline = std::chrono::seconds(120);

enum class Until { StartMenu, ScreenStays };

struct Answer {
    int status = 200;
    std::string body;
    bool hang = false;  // hold the request until the game gives up on it
};

Answer Version(const std::string& code, const std::string& flag, const std::string& version) {
    return {200,
            R"({"code":")" + code + R"(","result":{"msg":"","download_url":"ftp://example.org/get",)"
            R"("tiptxt":"Rooms%20are%20waiting","force_update":")" + flag + R"(","last_client_version":")" + version +
                R"("}})",
            false};
}

std::vector<int> AppVersionParts() {
    std::vector<int> parts;
    std::string v = buildsettings::kAppVersion;
    for (size_t at = 0; at <= v.size();) {
        size_t dot = v.find('.', at);
        if (dot == std::string::npos) dot = v.size();
        parts.push_back(std::stoi(v.substr(at, dot - at)));
        at = dot + 1;
    }
    return parts;
}

std::string Join(const std::vector<int>& parts) {
    std::string out;
    for (int p : parts) out += (out.empty() ? "" : ".") + std::to_string(p);
    return out;
}

// The build's version with its last non-zero part one lower and the next
// part 9 higher: older, though a later part is greater.
std::string OlderWithAGreaterLaterPart() {
    std::vector<int> p = AppVersionParts();
    size_t i = p.size();
    while (i > 0 && p[i - 1] == 0) --i;
    if (i == 0) return "0";
    --p[i - 1];
    if (i < p.size()) p[i] += 9;
    else p.push_back(9);
    return Join(p);
}

// The build's first two parts, the second one higher: newer, with fewer parts.
std::string NewerWithFewerParts() {
    std::vector<int> p = AppVersionParts();
    p.resize(std::min<size_t>(p.size(), 2));
    ++p.back();
    return Join(p);
}

struct Case {
    const char* name;
    Answer answer;
    const char* tapTarget;  // "" for no taps
    Until until;
    // Trace lines "kind detail" expected in this order after the version
    // request, and lines that must not appear anywhere.
    std::vector<std::string> inOrder;
    std::vector<std::string> absent;
};

const std::string kRefused =
    "log warning: Not opening \"ftp://example.org/get\": only http and https addresses are opened";
const std::vector<std::string> kNoUpdateScreen = {"screen.show UI_Update_Force", "screen.show UI_Update_Weak"};
const std::vector<std::string> kBootGoesOn = {"state Start", "screen.show UI_StartMenu"};

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // The forced screen has no way on: its button only tries the download
        // page (refused here, not http) and the screen stays.
        {"ForcedUpdateHoldsTheBoot", Version("100", "1", "99.0.0"), "UI_Update_Force/UpdateBtn", Until::ScreenStays,
         {"screen.show UI_Update_Force", "widget.click UI_Update_Force/UpdateBtn", kRefused},
         {"state Start", "screen.show UI_StartMenu", "screen.close UI_Update_Force", "screen.show UI_Update_Weak"}},
        {"OptionalUpdateClosedGoesOn", Version("100", "2", "99.0.0"), "UI_Update_Weak/CancelBtn", Until::StartMenu,
         Then({"screen.show UI_Update_Weak", "widget.click UI_Update_Weak/CancelBtn", "screen.close UI_Update_Weak"},
              kBootGoesOn),
         {"screen.show UI_Update_Force"}},
        {"OptionalUpdateLeftOpenHoldsTheBoot", Version("100", "2", "99.0.0"), "UI_Update_Weak/UpdateBtn",
         Until::ScreenStays, {"screen.show UI_Update_Weak", "widget.click UI_Update_Weak/UpdateBtn", kRefused},
         {"state Start", "screen.close UI_Update_Weak"}},
        {"GarbageAnswerGoesOn", {200, "<html>maintenance</html>", false}, "", Until::StartMenu,
         Then({"log error: VersionInfo answer is not a JSON object; taken as no answer"}, kBootGoesOn),
         kNoUpdateScreen},
        {"ServerErrorGoesOn", {500, "", false}, "", Until::StartMenu,
         Then({"log info: VersionInfo isNetworkError"}, kBootGoesOn), kNoUpdateScreen},
        {"NoAnswerTimesOutAndGoesOn", {200, "", true}, "", Until::StartMenu,
         Then({"log info: VersionInfo isNetworkError"}, kBootGoesOn), kNoUpdateScreen},
        {"SameVersionGoesOn", Version("100", "1", buildsettings::kAppVersion), "", Until::StartMenu, kBootGoesOn,
         kNoUpdateScreen},
        // An older server version, forced, with a greater later part (0.2.9
        // for a build of 0.3.0): never a prompt, the boot goes on.
        {"OlderForcedVersionGoesOn", Version("100", "1", OlderWithAGreaterLaterPart()), "", Until::StartMenu,
         kBootGoesOn, kNoUpdateScreen},
        // A newer version with fewer parts (0.4 for 0.3.0) prompts.
        {"ShorterNewerVersionPrompts", Version("100", "2", NewerWithFewerParts()), "UI_Update_Weak/CancelBtn",
         Until::StartMenu,
         Then({"screen.show UI_Update_Weak", "widget.click UI_Update_Weak/CancelBtn"}, kBootGoesOn),
         {"screen.show UI_Update_Force"}},
        {"ClosedFlagGoesOn", Version("100", "-1", "99.0.0"), "", Until::StartMenu, kBootGoesOn, kNoUpdateScreen},
        {"UnknownFlagGoesOn", Version("100", "3", "99.0.0"), "", Until::StartMenu, kBootGoesOn, kNoUpdateScreen},
        {"ErrorCodeGoesOn", Version("101", "1", "99.0.0"), "", Until::StartMenu, kBootGoesOn, kNoUpdateScreen},
    };
    return cases;
}

using Event = testing_support::TraceEvent;
using testing_support::ReadTrace;

bool Done(const std::vector<Event>& events, Until until) {
    if (until == Until::StartMenu) {
        for (const Event& e : events)
            if (e.Line() == "screen.show UI_StartMenu") return true;
        return false;
    }
    long long shownAt = -1;
    for (const Event& e : events) {
        if (shownAt < 0 && (e.Line() == "screen.show UI_Update_Force" || e.Line() == "screen.show UI_Update_Weak"))
            shownAt = e.frame;
        if (shownAt >= 0 && e.frame >= shownAt + kScreenStaysFrames) return true;
    }
    return false;
}

struct RunResult {
    std::vector<Event> events;
    std::string trace, output;
    int checkedRequests = 0, rejectedRequests = 0;
    int port = 0;
    bool reachedEnd = false;
    std::string failure;  // the run itself could not be done
    fs::path dir;
};

// Starts the game with stdout and stderr to `output`; the child dies with
// the calling thread.
pid_t StartGame(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::string out = output.string();
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    // Only async-signal-safe calls from here on: the test has other threads.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
    }
    // The other cases' server sockets stay with the test.
    ::syscall(SYS_close_range, 3u, ~0u, 0u);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

RunResult Run(const Case& c) {
    RunResult r;
    const char* game = std::getenv("QR_GAME");
    if (!game) {
        r.failure = "QR_GAME is not set";
        return r;
    }
    r.dir = fs::temp_directory_path() / ("qr-update-" + std::to_string(::getpid()) + "-" + c.name);
    fs::remove_all(r.dir);
    fs::create_directories(r.dir);

    std::atomic<int> checked{0}, rejected{0};
    TestHttpServer server;
    server.server.Post(HttpCommunication::kVersionPath, [&](const httplib::Request& req, httplib::Response& res) {
        // The form in its order, signed with the build's secret.
        std::string ts = req.get_param_value("ts");
        std::string head = "gameid=" + std::string(buildsettings::kUpdateGameId) + "&ac=readgameversion&ts=" + ts +
                           "&token=";
        std::string token = engine::Md5Hex(std::string(buildsettings::kUpdateSignSecret) + ts + "|");
        bool formOk = !ts.empty() && req.body.rfind(head, 0) == 0 && req.get_param_value("token") == token;
        if (!formOk) {
            ++rejected;
            res.status = 403;
            return;
        }
        ++checked;
        if (c.answer.hang) server.WaitAtGate();
        res.status = c.answer.status;
        if (!c.answer.body.empty()) res.set_content(c.answer.body, "application/json");
    });
    server.Start();
    r.port = server.Port();

    std::ofstream replay(r.dir / "run.replay");
    if (*c.tapTarget)
        for (int f = kFirstTap; f <= kLastTap; f += kTapEvery)
            replay << R"({"frame":)" << f << R"(,"event":"tap","target":")" << c.tapTarget << "\"}\n";
    replay.close();

    const fs::path trace = r.dir / "trace.jsonl";
    std::vector<std::string> args = {game, "--headless", "--seed", "1", "--data-dir",
                                     (r.dir / "data").string(), "--events", trace.string(), "--update-host",
                                     server.Host()};
    // A replay with no tap would end the run at once.
    if (*c.tapTarget) args.insert(args.end(), {"--replay", (r.dir / "run.replay").string()});
    pid_t pid = StartGame(args, r.dir / "out.txt");
    if (pid < 0) {
        r.failure = "cannot start the game";
        return r;
    }

    auto deadline = std::chrono::steady_clock::now() + kRunDeadline;
    bool exited = false;
    int status = 0;
    for (;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        if (Done(ReadTrace(trace), c.until)) {
            r.reachedEnd = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!exited) {
        ::kill(pid, r.reachedEnd ? SIGTERM : SIGKILL);
        ::waitpid(pid, &status, 0);
    } else {
        r.failure = "the game ended by itself (status " + std::to_string(status) + ")";
    }
    if (!r.reachedEnd && r.failure.empty()) r.failure = "the run did not reach its end in time";

    r.events = ReadTrace(trace);
    r.trace = Slurp(trace);
    r.output = Slurp(r.dir / "out.txt");
    r.checkedRequests = checked;
    r.rejectedRequests = rejected;
    return r;
}

// The games of every selected case run at once; each test waits for its own.
RunResult RunOf(const Case& c) {
    static std::map<std::string, std::shared_future<RunResult>> runs = [] {
        std::set<std::string> selected;
        const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        for (int i = 0; suite && i < suite->total_test_count(); ++i)
            if (suite->GetTestInfo(i)->should_run()) {
                std::string n = suite->GetTestInfo(i)->name();
                selected.insert(n.substr(n.find('/') + 1));
            }
        std::map<std::string, std::shared_future<RunResult>> m;
        for (const Case& c : Cases())
            if (selected.count(c.name)) m[c.name] = std::async(std::launch::async, Run, std::cref(c)).share();
        return m;
    }();
    auto it = runs.find(c.name);
    return it != runs.end() ? it->second.get() : Run(c);
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class UpdateCheckRun : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(UpdateCheckRun, BootFollowsTheAnswer) {
    const Case& c = GetParam();
    const RunResult r = RunOf(c);
    EXPECT_TRUE(r.failure.empty()) << r.failure;
    // One signed attempt, accepted by the service.
    EXPECT_EQ(r.checkedRequests, 1);
    EXPECT_EQ(r.rejectedRequests, 0);

    std::vector<std::string> want = {"screen.show UI_Logo_Warning", "screen.show UI_Logo", "screen.show UI_Logo_Sornet",
                                     "screen.close UI_Logo_Sornet",
                                     "log info: Http Request: http://127.0.0.1:" + std::to_string(r.port) +
                                         HttpCommunication::kVersionPath + ", try count: 0"};
    want.insert(want.end(), c.inOrder.begin(), c.inOrder.end());
    size_t at = 0;
    for (const std::string& w : want) {
        size_t found = at;
        while (found < r.events.size() && r.events[found].Line() != w) ++found;
        EXPECT_LT(found, r.events.size()) << "expected after event #" << at << ": " << w;
        if (found < r.events.size()) at = found + 1;
    }
    for (const std::string& a : c.absent)
        for (const Event& e : r.events) EXPECT_NE(e.Line(), a) << "at frame " << e.frame;

    const std::string secret = buildsettings::kUpdateSignSecret;
    EXPECT_EQ(r.trace.find(secret), std::string::npos) << "the signing secret is in the trace";
    EXPECT_EQ(r.output.find(secret), std::string::npos) << "the signing secret is in the game's output";

    if (HasFailure()) std::cerr << "run kept in " << r.dir << "\n";
    else if (!r.dir.empty()) fs::remove_all(r.dir);
}

INSTANTIATE_TEST_SUITE_P(All, UpdateCheckRun, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });
