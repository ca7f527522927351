#pragma once
// The bridge to the publishing platform: analytics events and the app's
// version text. One subclass per runtime platform; ISDK::Instance() picks
// the class for the platform the game runs on, finds an active one in the
// loaded scenes or creates it on a new object "SDK_Node" kept across scene
// loads. Only SDK_Android does real work (through AnalyticsSdk); on Linux
// and every platform without a subclass the bridge is an ISDK itself,
// which does nothing. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace orvane::indiegame {

enum class RuntimePlatform { Editor, Windows, OSX, IPhone, Android, Other };

class ISDK : public engine::Component {
public:
    // The configuration file's record; nothing of it is read.
    struct SdkConfig {};

    static ISDK* Instance();
    template <class T>
    static T* GetSDK() {
        return dynamic_cast<T*>(m_Instance.Get());
    }

    // The platform this build runs on.
    static RuntimePlatform CurrentPlatform();
    // Registered class name of the bridge for a platform.
    static std::string BridgeClassFor(RuntimePlatform platform);

    virtual bool IsSdkReady() const { return false; }
    // Reads and parses "/SdkConfig.json" from the app package; a missing or
    // damaged file is logged as a warning and changes nothing.
    virtual void OnAwake();
    void Awake() override { OnAwake(); }
    void OnDestroy() override {}
    virtual void StartLevel(const std::string& level) {}
    virtual void FinishLevel(const std::string& level) {}
    virtual void FailLevel(const std::string& level) {}

    // buildsettings::kAppVersion (the project version), see FormatAppVersion.
    std::string AppVersion() const;
    // `v` unchanged when it contains "."; otherwise its characters joined
    // with "." ("103" -> "1.0.3").
    static std::string FormatAppVersion(const std::string& v);

protected:
    static inline engine::Ref<ISDK> m_Instance;
};

class SDK_Android : public ISDK {
public:
    static inline const std::string kChannel = "Sor Net";
    void OnAwake() override;
    void StartLevel(const std::string& level) override;
    void FinishLevel(const std::string& level) override;
    void FailLevel(const std::string& level) override;
};

class SDK_IOS : public ISDK {
public:
    bool IsSdkReady() const override { return true; }
};

class SDK_Editor : public ISDK {
public:
    bool IsSdkReady() const override { return true; }
};

class SDK_OSX : public ISDK {};
class SDK_Windows : public ISDK {};

}  // namespace orvane::indiegame
