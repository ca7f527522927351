// The boot's version check against a hostile server on loopback: an answer
// dripped one byte a second, a body of a gigabyte, a redirect to another
// loopback address, a redirect into a TLS handshake that fails, and valid
// JSON of the wrong shape. Each time the boot must go on to the start menu
// within its time limit, and the run must write nothing outside its data
// and cache folders.
#include "support/TestHttpServer.h"

#include "platform/HttpCommunication.h"
#include "TraceFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using orvane::indiegame::HttpCommunication;
using testing_support::Slurp;
using testing_support::TestHttpServer;

namespace {

// The request gives up after 10 s; the start-up cards take about as long.
constexpr auto kBootLimit = std::chrono::seconds(60);

// What one boot showed, filled in by Boot and judged by ExpectBootGoesOn. The stray file paths are
// relative to the run's own root folder.
struct Result {
    bool menu = false;
    double seconds = 0;
    std::string output;
    std::vector<std::string> strayFiles;
};

// Forks and execs the game with its home, XDG and working folders all under `root`, so files it
// puts in default places can be found afterwards. Returns the child's pid to the caller.
pid_t Start(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& root, const fs::path& out) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string home = (root / "home").string(), data = (root / "xdg-data").string(),
                      cache = (root / "cache").string(), dir = cwd.string(), o = out.string();
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The descriptor itself is closed again by close_range below, which spares only 0 to 2; the
    // copies on 1 and 2 keep the log open across the exec.
    int fd = ::open(o.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
    }
    ::syscall(SYS_close_range, 3u, ~0u, 0u);
    // A relative write now lands in the run's cwd folder and counts as stray. The exec comes after
    // this, so the game's path has to be absolute.
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Boots the game against `host` until the start menu shows (or the limit).
Result Boot(const std::string& name, const std::string& host) {
    Result r;
    // The pid and the case name keep runs apart, including those booted at the same time by the
    // shape test.
    const fs::path root = fs::temp_directory_path() / ("qr-hostile-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(root);
    // home, xdg-data and cwd are there to catch misplaced files; data and cache are the game's to
    // use, and out takes the test's own trace and log.
    for (const char* d : {"home", "xdg-data", "cache", "cwd", "data", "out"}) fs::create_directories(root / d);
    const fs::path trace = root / "out" / "trace.jsonl";
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = Start({std::getenv("QR_GAME"), "--headless", "--seed", "1", "--data-dir", (root / "data").string(),
                       "--events", trace.string(), "--update-host", host},
                      root / "cwd", root, root / "out" / "out.txt");
    int status = 0;
    bool exited = false;
    while (std::chrono::steady_clock::now() - begin < kBootLimit) {
        // The exit is looked at before the trace, so a game that ends by itself leaves `menu`
        // false, and a true `menu` means it was still running when the line was read.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        for (const auto& e : testing_support::ReadTrace(trace))
            if (e.Line() == "screen.show UI_StartMenu") r.menu = true;
        if (r.menu) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Taken before the game is stopped, so its shutdown does not count against the boot.
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // A game at the menu gets SIGTERM, a stuck one SIGKILL. The blocking wait makes sure it has
    // finished writing before the log is read and the folders are walked.
    if (!exited) {
        ::kill(pid, r.menu ? SIGTERM : SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    r.output = Slurp(root / "out" / "out.txt");
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file()) continue;
        const fs::path rel = fs::relative(it->path(), root);
        // The first path component decides: home/a/b.txt is stray, data/a/b.txt is not. Folders
        // are skipped above, so an empty one goes unnoticed.
        const std::string top = rel.begin()->string();
        if (top != "data" && top != "cache" && top != "out") r.strayFiles.push_back(rel.string());
    }
    fs::remove_all(root);
    return r;
}

// Keeps the last 3000 bytes for failure messages: of 5000 bytes, those from offset 2000 on.
std::string Tail(const std::string& s) { return s.size() > 3000 ? s.substr(s.size() - 3000) : s; }

void ExpectBootGoesOn(const Result& r) {
    EXPECT_TRUE(r.menu) << "no start menu after " << r.seconds << " s\n" << Tail(r.output);
    // Tighter than kBootLimit: a menu after 50 s is still seen by Boot but fails here.
    EXPECT_LT(r.seconds, 45.0);
    // The message is built only on failure, when the list has an entry, so front() is not reached
    // on an empty one.
    EXPECT_TRUE(r.strayFiles.empty()) << "written outside the data and cache folders: " << r.strayFiles.front();
    EXPECT_EQ(r.output.find("AddressSanitizer"), std::string::npos) << Tail(r.output);
    EXPECT_EQ(r.output.find("runtime error:"), std::string::npos) << Tail(r.output);
    // The shared prefix covers both the forced and the optional update screen.
    EXPECT_EQ(r.output.find("UI resource UI_Update_"), std::string::npos) << "an update screen came up\n" << Tail(r.output);
}

// A well-formed answer that demands a forced update to 99.0.0. Were the game to accept it in the
// tests below, the update screen would hold the boot and the checks would fail.
const std::string kSameShape =
    R"({"code":"100","result":{"msg":"","download_url":"http://example.org/get","tiptxt":"x","force_update":"1","last_client_version":"99.0.0"}})";

}  // namespace

TEST(HostileUpdateServer, ADripOfOneByteASecondTimesOut) {
    TestHttpServer server;
    std::atomic<bool> stop{false};
    server.server.Post(HttpCommunication::kVersionPath, [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/json", [&](size_t offset, httplib::DataSink& sink) {
            // `offset` is the number of bytes sent so far, so it also picks the next byte. The 137
            // bytes would take over two minutes, far beyond kBootLimit.
            if (stop || offset >= kSameShape.size()) {
                sink.done();
                return true;
            }
            // Data keeps arriving every second, so a 10 s limit on silence alone would not fire;
            // only a limit on the whole request ends this.
            std::this_thread::sleep_for(std::chrono::seconds(1));
            return sink.write(kSameShape.data() + offset, 1);
        });
    });
    server.Start();
    const Result r = Boot("drip", server.Host());
    // Lets the provider finish at its next call instead of dripping out the rest.
    stop = true;
    ExpectBootGoesOn(r);
    // Reaching the menu is not enough: this line shows the request was given up as a network
    // error.
    EXPECT_NE(r.output.find("VersionInfo isNetworkError"), std::string::npos) << Tail(r.output);
}

TEST(HostileUpdateServer, AHugeBodyIsCutOff) {
    TestHttpServer server;
    std::atomic<bool> stop{false};
    // One mebibyte, sent again and again: 1024 writes make the gigabyte without the test holding
    // it in memory.
    const std::string chunk(1 << 20, ' ');
    server.server.Post(HttpCommunication::kVersionPath, [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/json", [&](size_t offset, httplib::DataSink& sink) {
            if (stop || offset >= (size_t{1} << 30)) {
                sink.done();
                return true;
            }
            return sink.write(chunk.data(), chunk.size());
        });
    });
    server.Start();
    const Result r = Boot("huge", server.Host());
    stop = true;
    ExpectBootGoesOn(r);
    // A body read to its end would be blank and fail as JSON, which has a different log line; this
    // one shows the transfer itself failed.
    EXPECT_NE(r.output.find("VersionInfo isNetworkError"), std::string::npos) << Tail(r.output);
}

TEST(HostileUpdateServer, ARedirectToAnotherLoopbackAddressGoesOn) {
    TestHttpServer other;
    std::atomic<int> asked{0};
    // Each connection closes after one request, so none lingers in keep-alive when the server is
    // stopped.
    other.server.set_keep_alive_max_count(1);
    other.server.Get(HttpCommunication::kVersionPath, [&](const httplib::Request&, httplib::Response& res) {
        ++asked;
        res.set_content(R"({"code":"101","result":{}})", "application/json");
    });
    // A 307 keeps the method, so a client that follows it posts again; the GET handler above
    // answers one that switches. Code 101 brings no prompt, so the boot goes on whether or not the
    // redirect is followed.
    other.server.Post(HttpCommunication::kVersionPath, [&](const httplib::Request&, httplib::Response& res) {
        ++asked;
        res.set_content(R"({"code":"101","result":{}})", "application/json");
    });
    // Bound by hand to get the second loopback address, and before the redirecting server starts,
    // since the redirect needs the port.
    const int port = other.server.bind_to_any_port("127.0.0.2");
    ASSERT_GT(port, 0) << "127.0.0.2 cannot be bound here";
    std::thread t([&] { other.server.listen_after_bind(); });
    TestHttpServer server;
    server.server.Post(HttpCommunication::kVersionPath, [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://127.0.0.2:" + std::to_string(port) + HttpCommunication::kVersionPath, 307);
    });
    server.Start();
    const Result r = Boot("redirect", server.Host());
    // stop() makes listen_after_bind return; without it the join would wait forever.
    other.server.stop();
    t.join();
    ExpectBootGoesOn(r);
}

TEST(HostileUpdateServer, ARedirectIntoAFailingTlsHandshakeGoesOn) {
    // A plain HTTP server answers the TLS handshake: the handshake fails.
    TestHttpServer plain;
    // Reached only if the game speaks plain HTTP to the https address; the forced update in the
    // answer would then show up as a failed boot.
    plain.server.Post(HttpCommunication::kVersionPath,
                      [](const httplib::Request&, httplib::Response& res) { res.set_content(kSameShape, "application/json"); });
    plain.Start();
    TestHttpServer server;
    server.server.Post(HttpCommunication::kVersionPath, [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("https://" + plain.Host() + HttpCommunication::kVersionPath, 307);
    });
    server.Start();
    const Result r = Boot("tls", server.Host());
    ExpectBootGoesOn(r);
    EXPECT_NE(r.output.find("VersionInfo isNetworkError"), std::string::npos) << Tail(r.output);
}

TEST(HostileUpdateServer, ValidJsonOfTheWrongShapeGoesOn) {
    // Each body parses, but the outer value, the result or its fields have the wrong type, such as
    // 99 where a version string belongs. The last nests 5000 arrays to strain a recursive parser.
    const std::vector<std::pair<const char*, std::string>> bodies = {
        {"array", "[1,2,3]"},
        {"string", "\"100\""},
        {"result-array", R"({"code":"100","result":[]})"},
        {"numbers", R"({"code":100,"result":{"force_update":1,"last_client_version":99}})"},
        {"objects", R"({"code":"100","result":{"force_update":{"a":1},"last_client_version":["99"],"tiptxt":{}}})"},
        {"deep", std::string(5000, '[') + std::string(5000, ']')},
    };
    std::vector<std::thread> runs;
    // Sized before the threads start, so each writes its own element and nothing moves.
    std::vector<Result> results(bodies.size());
    std::vector<std::unique_ptr<TestHttpServer>> servers;
    for (size_t i = 0; i < bodies.size(); ++i) {
        auto s = std::make_unique<TestHttpServer>();
        const std::string body = bodies[i].second;
        s->server.Post(HttpCommunication::kVersionPath, [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        s->Start();
        // `i` is copied because the loop goes on while the thread runs, and the host is taken
        // here, on the test's thread.
        runs.emplace_back([&, i, host = s->Host()] { results[i] = Boot(std::string("shape-") + bodies[i].first, host); });
        // The pointer moves but the server stays where it is, alive until the boots are joined.
        servers.push_back(std::move(s));
    }
    for (auto& t : runs) t.join();
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(bodies[i].first);
        ExpectBootGoesOn(results[i]);
    }
}
