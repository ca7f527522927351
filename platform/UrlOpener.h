#pragma once
// Opens a web page in the user's browser. The address may come from a
// server answer nobody has authenticated, so only plain http and https
// URLs are opened, and the system's handler (xdg-open) is started from an
// argument list, never through a shell. Anything else is logged and
// ignored. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace orvane::indiegame {

class UrlOpener {
public:
    // Starts a program from argv (argv[0] looked up in PATH); false when it
    // could not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // "http://" or "https://" (any letter case) followed by a host, with no
    // white space or control characters, at most kMaxUrlLength bytes.
    static bool IsOpenableUrl(const std::string& url);
    // Starts {"xdg-open", url}; false when refused or not started.
    static bool OpenURL(const std::string& url);
    // Replaces the launcher (tests); an empty one restores the real one.
    static void SetLauncher(Launcher launcher);

    static constexpr size_t kMaxUrlLength = 2048;
};

}  // namespace orvane::indiegame
