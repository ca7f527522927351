#pragma once
// The .expect files beside replays and walkthroughs: what a game run's
// event trace and save must show.
//
// Lines, checked in order against the trace:
//   kind detail          the next trace event of that kind with exactly that detail
//   ~kind text           the next trace event of that kind whose detail contains text
//   !kind detail         no event of that kind and detail anywhere in the trace
//   save KEY VALUE       after the run, `savetool decode` shows "KEY":VALUE
//   !save KEY            after the run, the save has no KEY
//   ^kind detail         the next trace event of that kind has this detail
//                        (a look-ahead: the position stays where it is)
//   # comment / blank    ignored
// Header lines, before the rest:
//   args: ...            extra game arguments (e.g. --frames 900); a walkthrough's
//                        run starts in its own folder, so relative paths there
//                        (--content-extra levels) are from the .expect's folder
//   after: OTHER         first play OTHER (a replay or walkthrough of this
//                        folder, with the args: of its own .expect) with the
//                        same data folder: this run is then a relaunch;
//                        several after: lines run in order
//   status: N            the exit status the run must end with (default 0)
#include "TraceFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct Expectations {
    std::string args;
    std::vector<std::string> after;  // file names, in order
    int status = 0;
    std::vector<std::string> lines;  // the checks, in order
};

inline std::string TrimText(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    const size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

inline Expectations ReadExpectations(const std::filesystem::path& file) {
    Expectations x;
    std::istringstream in(Slurp(file));
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.starts_with("args:")) x.args = l.substr(5);
        else if (l.starts_with("after:")) x.after.push_back(TrimText(l.substr(6)));
        else if (l.starts_with("status:")) x.status = std::atoi(l.substr(7).c_str());
        else if (!l.empty() && l[0] != '#') x.lines.push_back(l);
    }
    return x;
}

// The args: of the .expect beside a replay or walkthrough ("" without one).
inline std::string ArgsOf(const std::filesystem::path& script) {
    std::filesystem::path expect = script;
    expect.replace_extension(".expect");
    return std::filesystem::exists(expect) ? ReadExpectations(expect).args : std::string();
}

// Checks the trace (and, for save lines, the save file through savetool),
// with a gtest failure for each expectation that does not hold.
inline void CheckExpectations(const Expectations& x, const std::vector<TraceEvent>& events,
                              const std::filesystem::path& saveFile, const std::filesystem::path& scratch) {
    std::string save;
    size_t at = 0;
    for (const std::string& l : x.lines) {
        const bool saveLine = l.starts_with("save "), noSaveLine = l.starts_with("!save ");
        if (saveLine || noSaveLine) {
            if (save.empty()) {
                const std::filesystem::path json = scratch / "save.json";
                std::string dec = std::string("\"") + std::getenv("QR_SAVETOOL") + "\" decode \"" + saveFile.string() +
                                  "\" > \"" + json.string() + "\"";
                EXPECT_EQ(std::system(dec.c_str()), 0);
                for (char c : Slurp(json))
                    if (c != ' ' && c != '\n') save += c;
            }
            std::string rest = l.substr(saveLine ? 5 : 6);
            if (noSaveLine) {
                EXPECT_EQ(save.find("\"" + rest + "\":"), std::string::npos) << "save has " << rest << "\n" << save;
                continue;
            }
            size_t sp = rest.find(' ');
            std::string needle = "\"" + rest.substr(0, sp) + "\":" + rest.substr(sp + 1);
            EXPECT_NE(save.find(needle), std::string::npos) << "save lacks " << needle << "\n" << save;
            continue;
        }
        const char mark = l[0];
        const bool negate = mark == '!', next = mark == '^', contains = mark == '~';
        std::string body = negate || next || contains ? l.substr(1) : l;
        size_t sp = body.find(' ');
        TraceEvent want{0, body.substr(0, sp), sp == std::string::npos ? "" : body.substr(sp + 1)};
        if (next) {
            size_t k = at;
            while (k < events.size() && events[k].kind != want.kind) ++k;
            ASSERT_LT(k, events.size()) << "no " << want.kind << " event after #" << at << ": " << l;
            EXPECT_EQ(events[k].detail, want.detail) << "next " << want.kind << " event after #" << at;
            continue;
        }
        if (negate) {
            for (auto& e : events)
                EXPECT_FALSE(e.kind == want.kind && e.detail == want.detail) << "unexpected: " << l;
            continue;
        }
        auto matches = [&](const TraceEvent& e) {
            return e.kind == want.kind &&
                   (contains ? e.detail.find(want.detail) != std::string::npos : e.detail == want.detail);
        };
        size_t found = at;
        while (found < events.size() && !matches(events[found])) ++found;
        EXPECT_LT(found, events.size()) << "expected after event #" << at << ": " << l;
        if (found < events.size()) at = found + 1;
    }
}

}  // namespace testing_support
