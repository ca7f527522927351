/*
 * Sends each event to an open file as one JSON line and to the registered listeners, all through
 * one shared state. Log lines arrive by a bridge, a log sink that calls Emit with kind "log". The
 * bridge is installed when a file opens or a listener is added, and removed once neither remains,
 * so an idle trace costs the log nothing.
 */
#include "engine/core/EventTrace.h"

#include "engine/codec/Json.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <vector>

namespace engine {

namespace {
struct TraceState {
    std::FILE* file = nullptr;
    int logSink = 0;
    int nextId = 1;
    std::vector<std::pair<int, EventTrace::Listener>> listeners;
    int logBridge = 0;
    bool emitting = false;
};
TraceState& S() {
    static TraceState s;
    return s;
}
void EnsureLogBridge() {
    TraceState& s = S();
    // Zero means no bridge, since log sink ids start at 1; without this test each caller would add
    // a sink and log lines would be traced twice.
    if (s.logBridge) return;
    s.logBridge = Log::AddSink([](LogLevel level, const std::string& text) {
        EventTrace::Emit("log", std::string(Log::LevelName(level)) + ": " + text);
    });
}
void DropLogBridgeIfIdle() {
    TraceState& s = S();
    if (s.logBridge && !s.file && s.listeners.empty()) {
        Log::RemoveSink(s.logBridge);
        s.logBridge = 0;
    }
}
}  // namespace

bool EventTrace::Open(const std::string& path) {
    Close();
    TraceState& s = S();
    s.file = std::fopen(path.c_str(), "wb");
    if (!s.file) {
        Log::Error("Cannot write the event trace " + path);
        return false;
    }
    EnsureLogBridge();
    return true;
}

void EventTrace::Close() {
    TraceState& s = S();
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    DropLogBridgeIfIdle();
}

void EventTrace::Emit(std::string_view kind, std::string_view detail) {
    TraceState& s = S();
    // The nested event itself is dropped, from the file as well as from the listeners.
    if (s.emitting) return;  // a listener that logs must not recurse
    s.emitting = true;
    if (s.file) {
        Engine* e = Engine::Current();
        unsigned long long frame = e ? e->TimeData().frameCount : 0;
        double t = e ? e->TimeData().time : 0;
        char head[96];
        std::snprintf(head, sizeof head, "{\"frame\":%llu,\"time\":%.4f,\"kind\":", frame, t);
        std::string line = head;
        line += JsonQuote(kind);
        line += ",\"detail\":";
        line += JsonQuote(detail);
        line += "}\n";
        std::fwrite(line.data(), 1, line.size(), s.file);
        // Flushed per event so that lines already traced survive a crash.
        std::fflush(s.file);
    }
    // Listeners may add or remove listeners while being called, so the loop walks a copy; one
    // removed midway still gets this event.
    auto ls = s.listeners;
    for (auto& [id, l] : ls) l(kind, detail);
    s.emitting = false;
}

int EventTrace::AddListener(Listener l) {
    TraceState& s = S();
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(l));
    EnsureLogBridge();
    return id;
}

void EventTrace::RemoveListener(int id) {
    auto& ls = S().listeners;
    for (auto it = ls.begin(); it != ls.end(); ++it)
        if (it->first == id) { ls.erase(it); break; }
    DropLogBridgeIfIdle();
}

}  // namespace engine
