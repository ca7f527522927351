#pragma once
// The run's event trace: one JSON object per line,
//   {"frame":N,"time":T,"kind":K,"detail":D}
// with T in game seconds (4 decimals). Every log line is traced as kind
// "log" with detail "error: TEXT", "warning: TEXT" or "info: TEXT".
// Listeners (tests) see every event even with no file open.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class EventTrace {
public:
    using Listener = std::function<void(std::string_view kind, std::string_view detail)>;
    static bool Open(const std::string& path);
    static void Close();
    static void Emit(std::string_view kind, std::string_view detail);
    static int AddListener(Listener l);
    static void RemoveListener(int id);
};

}  // namespace engine
