// Runs the built tools as a user would, through the shell.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The status is the exit code, or -1 when the shell could not be started or was ended by a signal.
struct ToolRun {
    int status;
    std::string out;
};

// The added 2>&1 binds to the last command of a pipeline, and the shell returns that command's
// status too, so with "echo ... | tool" both belong to the tool.
ToolRun Shell(const std::string& cmd) {
    ToolRun r{-1, ""};
    FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests of one process share this path; TearDown removes the folder, so each starts
        // with an empty one.
        dir = fs::temp_directory_path() / ("qr_tools_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const char* name) const { return "'" + (dir / name).string() + "'"; }
    void Write(const char* name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
    fs::path dir;
};

TEST_F(ToolsTest, SavetoolEncodesAndDecodes) {
    ToolRun enc = Shell("echo '{\"CurrentLevel\":\"3\", \"T\":{\"ECL_1\":2}}' | " QR_SAVETOOL " encode " + Path("s.config"));
    ASSERT_EQ(enc.status, 0) << enc.out;
    ToolRun dec = Shell(QR_SAVETOOL " decode " + Path("s.config"));
    EXPECT_EQ(dec.status, 0);
    // The text comes back with its spacing as typed, such as the one space after the comma, so a
    // decoder that reformats the JSON would fail here.
    EXPECT_EQ(dec.out, "{\"CurrentLevel\":\"3\", \"T\":{\"ECL_1\":2}}\n");
}

TEST_F(ToolsTest, SavetoolRefusesDamagedFilesAndInput) {
    // A UTF-8 byte order mark followed by plain text.
    Write("bad.config", "\xEF\xBB\xBFnot a save");
    ToolRun dec = Shell(QR_SAVETOOL " decode " + Path("bad.config"));
    EXPECT_EQ(dec.status, 1);
    EXPECT_NE(dec.out.find("is damaged or was written with other cipher settings"), std::string::npos) << dec.out;
    EXPECT_EQ(Shell(QR_SAVETOOL " decode " + Path("missing")).status, 1);
    EXPECT_EQ(Shell("echo '[1]' | " QR_SAVETOOL " encode " + Path("x")).status, 1);
    // Refused input must not leave an output file behind.
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST_F(ToolsTest, LeveltoolFormatsAndReportsRecordsByIndex) {
    Write("l.json", R"([{"type":"wall","scale":{"x":1,"y":1,"z":1}}, {"type":"Dragon"}, {"parameters":[{"paramType":"Laser"}]}])");
    // The inner redirect drops the messages before the 2>&1 that Shell adds can catch them, so
    // only the formatted list is compared.
    ToolRun fmt = Shell("(" QR_LEVELTOOL " fmt " + Path("l.json") + " 2>/dev/null)");
    EXPECT_EQ(fmt.status, 1);
    // Only the first of the three records is written, with "wall" spelt "Wall" and an empty
    // parameter list added. Records count from 0, so Dragon is record 1 and Laser is in record 2.
    EXPECT_EQ(fmt.out, "[{\"type\":\"Wall\", \"scale\":{\"x\":1, \"y\":1, \"z\":1}, \"parameters\":[]}]\n");
    ToolRun check = Shell(QR_LEVELTOOL " check " + Path("l.json"));
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("record 1: field \"type\": unknown InteractItemType \"Dragon\""), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("record 2: parameter 0: unknown paramType \"Laser\""), std::string::npos) << check.out;
    Write("ok.json", "[]");
    EXPECT_EQ(Shell(QR_LEVELTOOL " check " + Path("ok.json")).status, 0);
}

// One bad byte or one number out of range must not cost the whole list.
TEST_F(ToolsTest, LeveltoolKeepsEveryRecordADamagedOneDoesNotSpoil) {
    // The lone byte E9 is not valid UTF-8, and 1e400 is beyond the largest double, about 1.8e308.
    Write("d.json", "[{\"type\":\"Wall\", \"displayName\":\"caf\xE9\"}, "
                    "{\"type\":\"Eye\", \"position\":{\"x\":1e400, \"y\":0, \"z\":0}}, "
                    "{\"type\":\"Body\"}]");
    ToolRun fmt = Shell("(" QR_LEVELTOOL " fmt " + Path("d.json") + " 2>/dev/null)");
    EXPECT_EQ(fmt.status, 1);
    // The bad byte costs one character and its record stays; the bad number costs record 1 as a
    // whole. The status is still 1.
    EXPECT_EQ(fmt.out, "[{\"type\":\"Wall\", \"displayName\":\"caf\\ufffd\", \"parameters\":[]}, "
                       "{\"type\":\"Body\", \"parameters\":[]}]\n");
    ToolRun check = Shell(QR_LEVELTOOL " check " + Path("d.json"));
    EXPECT_EQ(check.status, 1);
    // Bytes count from 0: the opening bracket is byte 0, the c of "caf" byte 32, and the bad byte
    // follows at 35.
    EXPECT_NE(check.out.find("byte 35: not UTF-8, read as U+FFFD"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("record 1: field \"position\": number out of range"), std::string::npos) << check.out;
}

}  // namespace
