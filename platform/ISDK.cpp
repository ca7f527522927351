/*
 * Chooses the bridge for the platform, creates it when no scene holds one, and passes level events
 * to the analytics service on Android. Instance() turns CurrentPlatform into a class name, looks
 * that up in the type registry and caches the component in m_Instance. Registration therefore has
 * to come first. The bridge's Awake leads to OnAwake, where the configuration is checked and, on
 * Android, analytics is started.
 */
#include "platform/ISDK.h"

#include "assets/AssetLoader.h"
#include "platform/AnalyticsSdk.h"

#include "BuildSettings.h"

#include "framework/CustomerUpdateMono.h"

#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace orvane::indiegame {

// Decided at compile time. __APPLE__ is defined for phones and desktops alike, so TARGET_OS_IPHONE
// separates them; Linux falls through to Other.
RuntimePlatform ISDK::CurrentPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return RuntimePlatform::IPhone;
#else
    return RuntimePlatform::OSX;
#endif
#elif defined(_WIN32)
    return RuntimePlatform::Windows;
#else
    return RuntimePlatform::Other;
#endif
}

std::string ISDK::BridgeClassFor(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Editor: return "orvane.indiegame.SDK_Editor";
        case RuntimePlatform::Windows: return "orvane.indiegame.SDK_Windows";
        case RuntimePlatform::OSX: return "orvane.indiegame.SDK_OSX";
        case RuntimePlatform::IPhone: return "orvane.indiegame.SDK_IOS";
        case RuntimePlatform::Android: return "orvane.indiegame.SDK_Android";
        case RuntimePlatform::Other: break;
    }
    return "orvane.indiegame.ISDK";
}

// May return null, either for an unregistered class or when the cast below fails. GetSDK only
// reads m_Instance, so it finds nothing until a call here has succeeded.
ISDK* ISDK::Instance() {
    if (m_Instance) return m_Instance.Get();
    const std::string cls = BridgeClassFor(CurrentPlatform());
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(cls);
    if (!type) {
        engine::Log::Error("ISDK: " + cls + " is not in the type registry; call RegisterPlatformTypes() at start-up");
        return nullptr;
    }
    // Each candidate is looked up by its dynamic type, so a bridge placed in a scene is reused
    // only if it is of the wanted class or derived from it.
    for (ISDK* s : engine::SceneObject::FindObjectsOfType<ISDK>())
        if (const engine::TypeInfo* t = engine::TypeRegistry::Instance().Find(typeid(*s)); t && t->IsA(*type)) {
            m_Instance = s;
            return s;
        }
    engine::SceneObject* node = engine::SceneObject::Create("SDK_Node");
    m_Instance = dynamic_cast<ISDK*>(node->AddComponent(*type));
    node->AddComponent<pellum::common::DontDestroy>();
    return m_Instance.Get();
}

void ISDK::OnAwake() {
    AssetLoader* loader = AssetLoader::Instance();
    std::string text = loader ? loader->LoadStreamText("/SdkConfig.json") : std::string();
    if (text.empty()) {
        engine::Log::Warning("SdkConfig.json is missing from the app package");
        return;
    }
    auto parsed = engine::ParseJson(text);
    if (!parsed || !parsed.value->IsObject()) {
        // The parser's error is added only when parsing failed; valid JSON of another kind, such
        // as an array, gets the plain message.
        engine::Log::Warning("SdkConfig.json is not a JSON object" + (parsed ? std::string() : ": " + parsed.error));
        return;
    }
    SdkConfig config;  // nothing of it is used
    (void)config;
}

std::string ISDK::AppVersion() const { return FormatAppVersion(buildsettings::kAppVersion); }

std::string ISDK::FormatAppVersion(const std::string& v) {
    if (v.find('.') != std::string::npos) return v;
    std::string out;
    for (char c : v) {
        if (!out.empty()) out += '.';
        out += c;
    }
    return out;
}

void SDK_Android::OnAwake() {
    // The base step returns normally even when the configuration is missing or damaged, so
    // analytics starts in those cases too.
    ISDK::OnAwake();
    // The engine has no analytics service of its own to switch off.
    AnalyticsSdk& sdk = AnalyticsSdk::Current();
    sdk.Start(buildsettings::kAnalyticsAppKey, kChannel);
#ifdef NDEBUG
    sdk.SetLogEnabled(false);
#else
    sdk.SetLogEnabled(true);
#endif
}

// Current() is asked again for each event, so an SDK installed later through Set receives the
// following ones; this class calls Start only from OnAwake.
void SDK_Android::StartLevel(const std::string& level) { AnalyticsSdk::Current().LevelStarted(level); }
void SDK_Android::FinishLevel(const std::string& level) { AnalyticsSdk::Current().LevelFinished(level); }
void SDK_Android::FailLevel(const std::string& level) { AnalyticsSdk::Current().LevelFailed(level); }

}  // namespace orvane::indiegame
