#pragma once
// HttpCommunication: the signed version check against the publishing
// platform's version service, and the typed records of its answers.
// Reached through HttpCommunication::Instance() (MBSingleton). Main thread
// only; the transfer runs in the background (NetRequest).
//
// The service address is "http://" + host + "/vemq/gave/api/ApiGameActionV2.php"
// where host is the build setting UPDATE_HOST or, when set, the host given
// to SetHostOverride (the game's --update-host). With no host the request
// fails at once and the caller goes on as if no update existed. The game id
// and signing secret are build settings; the secret only ever enters the
// request token and is never sent, logged or shown.
#include "platform/NetRequest.h"

#include "framework/MBSingleton.h"
#include "framework/TypeNames.h"

#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <memory>
#include <string>

namespace orvane::indiegame {

class HttpCommunication : public pellum::common::MBSingleton<HttpCommunication> {
public:
    struct SornetInfo {
        static inline const std::string code_ok = "100";
        std::string code;
    };

    struct VersionInfo : SornetInfo {
        static inline const std::string UpdateFlag_Close = "-1";
        static inline const std::string UpdateFlag_Force = "1";
        static inline const std::string UpdateFlag_Weak = "2";

        struct Result {
            std::string msg;
            std::string download_url;
            // Percent-encoded text of the update screen.
            std::string tiptxt;
            std::string force_update;
            std::string last_client_version;

            // Whether last_client_version is newer than this build's
            // version (buildsettings::kAppVersion).
            bool NeedUpdate() const;
            // Against `appVersion`: the dot-separated parts are compared as
            // numbers from the first, a missing part counting as 0 ("1.3" is
            // "1.3.0"); the first part that differs decides, and only a
            // greater server version needs an update (1.0.9 against an app
            // of 1.1.0 does not). A part that is not an integer is logged as
            // an error and gives false.
            bool NeedUpdate(const std::string& appVersion) const;
        };
        Result result;
    };

    static constexpr const char* kVersionPath = "/vemq/gave/api/ApiGameActionV2.php";

    // "host" or "host:port" ("127.0.0.1:8080") used instead of the build
    // setting; "" goes back to it. A value with other characters is logged
    // and ignored.
    static void SetHostOverride(const std::string& hostPort);
    // True when a version service host is set (build setting or override).
    static bool HasHost();
    static std::string VersionCheckUrl();
    // gameid, ac = "readgameversion", ts, token = MD5(secret + ts + "|").
    static Common::NetRequest::Fields VersionRequestFields(const std::string& ts);

    // Starts the version check as a routine on this component; callBack
    // gets the parsed answer, or nullptr when the request failed or the
    // answer is not a JSON object. Called back at once with nullptr when the
    // component cannot run routines.
    template <class T>
    void GetAppVersion(std::function<void(std::shared_ptr<T>)> callBack);

    // Runs the request and delivers the answer parsed into T (a record
    // registered with the type registry).
    template <class T>
    engine::Routine StartHttp(Common::NetRequest::HttpMethod method, std::string url, Common::NetRequest::Fields fields,
                              std::function<void(std::shared_ptr<T>)> callBack);

    // What the boot does with an answer.
    enum class UpdatePrompt { None, Force, Weak };
    struct UpdateDecision {
        UpdatePrompt prompt = UpdatePrompt::None;
        // The answer's result with tiptxt percent-unescaped.
        VersionInfo::Result result;
    };
    // None for no answer, a code other than "100", no newer version or
    // force_update "-1"; Force for "1", Weak for "2"; None for anything else.
    static UpdateDecision DecideUpdate(const VersionInfo* info);
    static UpdateDecision DecideUpdate(const VersionInfo* info, const std::string& appVersion);
};

// ---- templates ----

template <class T>
void HttpCommunication::GetAppVersion(std::function<void(std::shared_ptr<T>)> callBack) {
    if (!HasHost()) {
        // No version service is configured: the check fails at once, so the
        // boot never waits on it and headless runs stay repeatable.
        engine::Log::Info(pellum::common::SimpleTypeNameOf<T>() + " isNetworkError");
        if (callBack) callBack(nullptr);
        return;
    }
    std::string ts = Common::NetRequest::GetTimestamp();
    engine::RoutineHandle h =
        StartRoutine(StartHttp<T>(Common::NetRequest::HttpMethod::POST, VersionCheckUrl(), VersionRequestFields(ts),
                                  callBack));
    if (!h && callBack) callBack(nullptr);
}

template <class T>
engine::Routine HttpCommunication::StartHttp(Common::NetRequest::HttpMethod method, std::string url,
                                             Common::NetRequest::Fields fields,
                                             std::function<void(std::shared_ptr<T>)> callBack) {
    auto result = std::make_shared<Common::NetAsyncResult>();
    co_await Common::NetRequest::Request(method, url, fields, {}, result);
    const std::string typeName = pellum::common::SimpleTypeNameOf<T>();
    if (!result->isDone() || result->isNetworkError()) {
        engine::Log::Info(typeName + " isNetworkError");
        if (callBack) callBack(nullptr);
        co_return;
    }
    engine::Log::Info(typeName + " " + result->text());
    auto parsed = engine::ParseJson(result->text());
    auto answer = std::make_shared<T>();
    if (!parsed || !engine::FromJsonOverwrite(*answer, *parsed.value)) {
        engine::Log::Error(typeName + " answer is not a JSON object; taken as no answer");
        answer.reset();
    }
    if (callBack) callBack(answer);
}

}  // namespace orvane::indiegame
