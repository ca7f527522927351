// The game as a player installs it: `cmake --install` into a temporary
// prefix and the Debian package CPack makes from the same build. Each copy
// must start from an unrelated folder without --content (and without the
// QR_CONTENT that ctest sets), find its own installed content and reach
// the start menu; the menu entry, icons and AppStream data must pass the
// desktop's validators.
#include "replays/TraceFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testing_support::Slurp;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Runs `cmd` with its temporary files (dpkg-deb's, cpack's) beside `output`.
int Shell(const std::string& cmd, const fs::path& output) {
    const std::string full = "(export TMPDIR=\"" + output.parent_path().string() + "\"; " + cmd + ") > \"" +
                             output.string() + "\" 2>&1";
    const int rc = std::system(full.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

bool CommandExists(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Width and height from a PNG's IHDR chunk; {0, 0} when not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& p) {
    const std::string b = Slurp(p);
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return {0, 0};
    auto be = [&b](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
        return v;
    };
    return {be(16), be(20)};
}

// "Key=value" lines of a .desktop file's main group.
std::map<std::string, std::string> DesktopKeys(const fs::path& p) {
    std::map<std::string, std::string> out;
    std::istringstream in(Slurp(p));
    for (std::string l; std::getline(in, l);) {
        const size_t eq = l.find('=');
        if (eq != std::string::npos && l[0] != '#' && l[0] != '[') out[l.substr(0, eq)] = l.substr(eq + 1);
    }
    return out;
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        build_ = Env("QR_BUILD_DIR");
        ASSERT_FALSE(build_.empty()) << "ctest sets QR_BUILD_DIR";
        // The copies of the game are big: in memory when the machine has a
        // tmpfs, so a test run does not fill the disk.
        std::error_code ec;
        const fs::path shm = "/dev/shm";
        const fs::path base = fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0 ? shm : fs::temp_directory_path();
        dir_ = base / ("qr-install-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // The copies of the game are large: they go whatever the outcome; the
    // logs stay when something failed.
    void TearDown() override {
        std::error_code ec;
        for (const char* big : {"prefix", "root", "cpack"}) fs::remove_all(dir_ / big, ec);
        if (!HasFailure()) fs::remove_all(dir_, ec);
    }

    // Starts an installed binary from "/" with no content hints and checks
    // that it boots to the start menu from `content`.
    void PlaysFrom(const fs::path& binary, const fs::path& content, const std::string& tag) {
        const fs::path trace = dir_ / (tag + "-trace.jsonl"), out = dir_ / (tag + "-out.txt");
        const std::string cmd = "cd / && env -u QR_CONTENT \"" + binary.string() +
                                "\" --headless --frames 900 --data-dir \"" + (dir_ / (tag + "-data")).string() +
                                "\" --events \"" + trace.string() + "\"";
        ASSERT_EQ(Shell(cmd, out), 0) << Slurp(out);
        bool started = false, found = false;
        for (const auto& e : testing_support::ReadTrace(trace)) {
            started |= e.kind == "state" && e.detail == "Start";
            found |= e.kind == "log" && e.detail == "info: Content folder: " + content.string();
            EXPECT_NE(e.detail.rfind("error: ", 0), 0u) << e.detail;
        }
        EXPECT_TRUE(found) << "the installed game did not read " << content << "\n" << Slurp(out);
        EXPECT_TRUE(started) << "the installed game never reached the start menu\n" << Slurp(out);
    }

    fs::path build_, dir_;
};

}  // namespace

TEST_F(Installed, CmakeInstallPlaysFromAnyFolderAndItsDesktopFilesValidate) {
    const fs::path prefix = dir_ / "prefix";
    ASSERT_EQ(Shell("cmake --install \"" + build_.string() + "\" --strip --prefix \"" + prefix.string() + "\"", dir_ / "install.txt"), 0)
        << Slurp(dir_ / "install.txt");
    const std::string id = Env("QR_APP_ID");
    const fs::path share = prefix / "share";
    ASSERT_TRUE(fs::exists(prefix / "bin" / "quiet-rooms"));
    EXPECT_TRUE(fs::exists(share / "quiet-rooms" / "Scenes" / "Boot.json"));
    EXPECT_TRUE(fs::exists(share / "quiet-rooms" / "Package" / "Localization" / "En" / "UI.xml"));

    for (uint32_t px : {48u, 128u, 256u}) {
        const fs::path icon = share / "icons" / "hicolor" / (std::to_string(px) + "x" + std::to_string(px)) / "apps" / (id + ".png");
        EXPECT_EQ(PngSize(icon), std::make_pair(px, px)) << icon;
    }
    const fs::path svg = share / "icons" / "hicolor" / "scalable" / "apps" / (id + ".svg");
    EXPECT_NE(Slurp(svg).find("<svg"), std::string::npos) << svg;

    const fs::path desktop = share / "applications" / (id + ".desktop");
    auto keys = DesktopKeys(desktop);
    EXPECT_EQ(keys["Exec"], "quiet-rooms");
    EXPECT_EQ(keys["Icon"], id);
    EXPECT_EQ(keys["Type"], "Application");
    const fs::path metainfo = share / "metainfo" / (id + ".metainfo.xml");
    const std::string meta = Slurp(metainfo);
    EXPECT_NE(meta.find("<id>" + id + "</id>"), std::string::npos);
    EXPECT_NE(meta.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"), std::string::npos);
    EXPECT_NE(meta.find("version=\"" + Env("QR_VERSION") + "\""), std::string::npos) << "release of this version";
    if (CommandExists("appstreamcli"))
        EXPECT_EQ(Shell("appstreamcli validate --no-net \"" + metainfo.string() + "\"", dir_ / "as.txt"), 0)
            << Slurp(dir_ / "as.txt");
    else
        ADD_FAILURE() << "appstreamcli is missing (scripts/setup installs appstream)";
    if (CommandExists("desktop-file-validate"))
        EXPECT_EQ(Shell("desktop-file-validate \"" + desktop.string() + "\"", dir_ / "dfv.txt"), 0) << Slurp(dir_ / "dfv.txt");
    else
        ADD_FAILURE() << "desktop-file-validate is missing (scripts/setup installs desktop-file-utils)";

    PlaysFrom(prefix / "bin" / "quiet-rooms", share / "quiet-rooms", "prefix");
}

TEST_F(Installed, DebianPackageDeclaresItsDependenciesAndPlaysFromAThrowawayRoot) {
    const fs::path out = dir_ / "cpack";
    ASSERT_EQ(Shell("cd \"" + build_.string() + "\" && cpack -G DEB -B \"" + out.string() + "\"", dir_ / "cpack.txt"), 0)
        << Slurp(dir_ / "cpack.txt");
    fs::path deb;
    for (auto& e : fs::directory_iterator(out))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_FALSE(deb.empty()) << Slurp(dir_ / "cpack.txt");

    auto field = [&](const std::string& name) {
        const fs::path f = dir_ / ("field-" + name);
        EXPECT_EQ(Shell("dpkg-deb -f \"" + deb.string() + "\" " + name, f), 0);
        std::string v = Slurp(f);
        while (!v.empty() && (v.back() == '\n' || v.back() == ' ')) v.pop_back();
        return v;
    };
    EXPECT_EQ(field("Package"), "quiet-rooms");
    EXPECT_EQ(field("Version"), Env("QR_VERSION"));
    EXPECT_EQ(field("Section"), "games");
    EXPECT_FALSE(field("Maintainer").empty());
    EXPECT_FALSE(field("Description").empty());
    const std::string arch = field("Architecture");
    EXPECT_TRUE(arch == "amd64" || arch == "arm64" || arch == "i386") << arch;

    // Every library the binary links comes with a dependency, and every
    // dependency is a real, installed package of this machine.
    const std::string depends = field("Depends");
    for (const char* must : {"fonts-wqy-microhei", "libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libopenal1", "libcurl4", "libmpv"})
        EXPECT_NE(depends.find(must), std::string::npos) << "Depends lacks " << must << ": " << depends;
    std::istringstream alts(depends);
    for (std::string dep; std::getline(alts, dep, ',');) {
        bool any = false;
        std::istringstream options(dep);
        for (std::string alt; std::getline(options, alt, '|');) {
            const size_t b = alt.find_first_not_of(' ');
            std::string name = alt.substr(b, alt.find_first_of(" (", b) - b);
            any |= std::system(("dpkg-query -W -f='${Status}' " + name + " 2>/dev/null | grep -q 'install ok installed'").c_str()) == 0;
        }
        EXPECT_TRUE(any) << "dependency not satisfiable here: " << dep;
    }

    // Unpacked through dpkg into an empty root (its own package database),
    // the package holds a game that finds its content.
    const fs::path root = dir_ / "root";
    fs::create_directories(root / "var/lib/dpkg/info");
    fs::create_directories(root / "var/lib/dpkg/updates");
    std::ofstream(root / "var/lib/dpkg/status").close();
    ASSERT_EQ(Shell("dpkg --root=\"" + root.string() + "\" --force-depends --force-script-chrootless --log=/dev/null -i \"" +
                      deb.string() + "\"",
                  dir_ / "dpkg.txt"),
              0)
        << Slurp(dir_ / "dpkg.txt");
    EXPECT_NE(Slurp(root / "var/lib/dpkg/status").find("Package: quiet-rooms"), std::string::npos);
    EXPECT_TRUE(fs::exists(root / "usr/share/applications" / (Env("QR_APP_ID") + ".desktop")));
    PlaysFrom(root / "usr/bin/quiet-rooms", root / "usr/share/quiet-rooms", "deb");
}
