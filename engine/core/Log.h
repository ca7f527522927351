#pragma once
// The one place every log line goes through. Sinks receive each line in
// order on the main thread; tests capture lines with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The console sink prints to stderr; on by default, off in tests that
    // want quiet output.
    static void SetConsoleEnabled(bool enabled);
    static const char* LevelName(LogLevel level);  // "info", "warning", "error"
};

// Collects every line written while it lives, formatted "error: TEXT",
// "warning: TEXT" or "info: TEXT".
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view substring) const;
    int Count(std::string_view substring) const;
    void Clear() { lines_.clear(); }

private:
    int sink_;
    std::vector<std::string> lines_;
};

}  // namespace engine
