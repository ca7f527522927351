#pragma once
// Reading a game run's event trace (--events): one JSON object per line
// with "frame", "kind" and "detail".
#include "engine/codec/Json.h"

#include "support/FileText.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct TraceEvent {
    long long frame = 0;
    std::string kind, detail;
    std::string Line() const { return kind + " " + detail; }
};

// The trace's complete lines; a last line the game is still writing (no
// newline yet) is left out, so a running game's trace can be read.
inline std::vector<TraceEvent> ReadTrace(const std::filesystem::path& p) {
    std::vector<TraceEvent> out;
    const std::string text = Slurp(p);
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        auto r = engine::ParseJson(std::string_view(text).substr(start, nl - start));
        if (!r) continue;
        const engine::JsonValue& v = *r.value;
        out.push_back({static_cast<long long>(v["frame"].AsNumber()), v["kind"].AsString(), v["detail"].AsString()});
    }
    return out;
}

}  // namespace testing_support
