/*
 * Holds the one analytics object in use and supplies a default that only writes to the log. The
 * default is silent until SetLogEnabled(true), so enable it before Start if the start line is
 * wanted.
 */
#include "platform/AnalyticsSdk.h"

#include "engine/core/Log.h"

namespace orvane::indiegame {

namespace {

// The app key identifies the game to the service; it is not written out.
class LogOnlyAnalytics : public AnalyticsSdk {
public:
    void Start(const std::string&, const std::string& channel) override {
        if (logging_) engine::Log::Info("Analytics start, channel " + channel);
    }
    void SetLogEnabled(bool enabled) override { logging_ = enabled; }
    void LevelStarted(const std::string& level) override { Write("level started", level); }
    void LevelFinished(const std::string& level) override { Write("level finished", level); }
    void LevelFailed(const std::string& level) override { Write("level failed", level); }

private:
    void Write(const char* what, const std::string& level) {
        if (logging_) engine::Log::Info(std::string("Analytics ") + what + ": " + level);
    }
    bool logging_ = false;
};

std::shared_ptr<AnalyticsSdk>& Slot() {
    // Filled on first use, so Current has an object to return even if Set was never called.
    static std::shared_ptr<AnalyticsSdk> s = std::make_shared<LogOnlyAnalytics>();
    return s;
}

}  // namespace

AnalyticsSdk& AnalyticsSdk::Current() { return *Slot(); }

void AnalyticsSdk::Set(std::shared_ptr<AnalyticsSdk> sdk) {
    // Null brings back a new default with logging off. Fetch Current again after Set, since the
    // replaced object goes away with its last owner.
    Slot() = sdk ? std::move(sdk) : std::make_shared<LogOnlyAnalytics>();
}

}  // namespace orvane::indiegame
