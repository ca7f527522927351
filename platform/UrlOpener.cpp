/*
 * Checks a web address and hands it to the desktop's handler as a separate process. OpenURL runs
 * IsOpenableUrl first, then calls the replacement launcher if one is set, otherwise SpawnDetached.
 */
#include "platform/UrlOpener.h"

#include "engine/codec/UrlCoding.h"
#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program; it passes our environment on to the child.
extern char** environ;

namespace orvane::indiegame {

namespace {

// True means that the program started, not that it succeeded, as its exit status is dropped. The
// pointers in args borrow from argv, which outlives the spawn call.
bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // Returns an error number directly instead of setting errno, so anything but 0 is a failure.
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) return false;
    // Reap the handler when it exits so no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

UrlOpener::Launcher& CurrentLauncher() {
    static UrlOpener::Launcher l;
    return l;
}

// For the log line: printable, short.
std::string Shown(const std::string& url) {
    std::string out;
    for (char c : url.substr(0, 120)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (url.size() > 120) out += "...";
    return out;
}

}  // namespace

bool UrlOpener::IsOpenableUrl(const std::string& url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    size_t rest;
    if (engine::HasScheme(url, "http"))
        rest = 7;
    else if (engine::HasScheme(url, "https"))
        rest = 8;
    else
        return false;
    if (rest >= url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and be refused as control
        // characters without this cast.
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool UrlOpener::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning("Not opening \"" + Shown(url) + "\": only http and https addresses are opened");
        return false;
    }
    std::vector<std::string> argv = {"xdg-open", url};
    bool started = CurrentLauncher() ? CurrentLauncher()(argv) : SpawnDetached(argv);
    if (!started) engine::Log::Error("Couldn't start xdg-open to open " + Shown(url));
    return started;
}

void UrlOpener::SetLauncher(Launcher launcher) { CurrentLauncher() = std::move(launcher); }

}  // namespace orvane::indiegame
