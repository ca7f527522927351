/*
 * Passes each log line to stderr, if the console is enabled, and then to the registered sinks in
 * the order they were added. The sink list, id counter and console flag are function-local
 * statics, created on first use, so logging works even during static initialisation. LogCapture is
 * itself a sink, registered for as long as it lives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int& NextId() {
    static int id = 1;
    return id;
}
bool& ConsoleEnabled() {
    static bool on = true;
    return on;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value cast from outside the enumerators.
    return "info";
}

void Log::Info(std::string_view t) { Write(LogLevel::Info, t); }
void Log::Warning(std::string_view t) { Write(LogLevel::Warning, t); }
void Log::Error(std::string_view t) { Write(LogLevel::Error, t); }

void Log::Write(LogLevel level, std::string_view text) {
    std::string line(text);
    if (ConsoleEnabled()) std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.c_str());
    // A sink may add or remove sinks; call a snapshot.
    auto snapshot = Sinks();
    // A sink removed during this loop still gets the current line; one added gets lines from the
    // next write on.
    for (auto& s : snapshot) s.sink(level, line);
}

int Log::AddSink(Sink sink) {
    int id = NextId()++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = Sinks();
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it->id == id) { s.erase(it); return; }
}

void Log::SetConsoleEnabled(bool enabled) { ConsoleEnabled() = enabled; }

LogCapture::LogCapture() {
    // The sink holds this, so the destructor must remove it and the object must stay where it is.
    sink_ = Log::AddSink([this](LogLevel level, const std::string& text) {
        lines_.push_back(std::string(Log::LevelName(level)) + ": " + text);
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

bool LogCapture::Contains(std::string_view sub) const { return Count(sub) > 0; }

int LogCapture::Count(std::string_view sub) const {
    int n = 0;
    // Counts matching lines, not occurrences, and the level prefix is searched too.
    for (auto& l : lines_)
        if (l.find(sub) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
