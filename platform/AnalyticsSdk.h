#pragma once
// The analytics service the Android bridge reports to. The outside SDK
// plugs in here; the default one only writes what it would send to the log,
// at information level. Main thread only.
#include <memory>
#include <string>

namespace orvane::indiegame {

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void Start(const std::string& appKey, const std::string& channel) = 0;
    virtual void SetLogEnabled(bool enabled) = 0;
    virtual void LevelStarted(const std::string& level) = 0;
    virtual void LevelFinished(const std::string& level) = 0;
    virtual void LevelFailed(const std::string& level) = 0;

    // The SDK in use (never null); Set(nullptr) restores the default.
    static AnalyticsSdk& Current();
    static void Set(std::shared_ptr<AnalyticsSdk> sdk);
};

}  // namespace orvane::indiegame
