/*
 * Keeps the version service's host, builds the signed request for it and turns the answer into a
 * prompt decision. GetAppVersion checks HasHost, then posts VersionRequestFields to
 * VersionCheckUrl; its callback's record can be handed to DecideUpdate, which relies on
 * NeedUpdate. The host override is the one piece of state kept here, so it has to be set before
 * the check starts.
 */
#include "platform/HttpCommunication.h"

#include "BuildSettings.h"

#include "engine/codec/UrlCoding.h"
#include "engine/core/TextNumber.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace orvane::indiegame {

namespace {

// Being a function-local static, the string is built on first use, whatever the order of other
// static objects. Empty means that the build setting applies.
std::string& HostOverride() {
    static std::string h;
    return h;
}

// host, host:port or [v6]:port; nothing that could change the path or
// carry credentials.
bool IsHostPort(const std::string& s) {
    if (s.empty() || s.size() > 255) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']')
            return false;
    return true;
}

// Keeps empty parts: "1..2" gives "1", "", "2", and an empty text gives one empty part, so the
// result never has zero elements.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

}  // namespace

bool HttpCommunication::VersionInfo::Result::NeedUpdate() const { return NeedUpdate(buildsettings::kAppVersion); }

bool HttpCommunication::VersionInfo::Result::NeedUpdate(const std::string& appVersion) const {
    // An answer without a version means no update; without this return, Split would hand the loop
    // one empty part to parse.
    if (last_client_version.empty()) return false;
    std::vector<std::string> server = Split(last_client_version, '.');
    std::vector<std::string> app = Split(appVersion, '.');
    const size_t parts = std::max(server.size(), app.size());
    std::vector<int> s(parts, 0), a(parts, 0);  // a missing part counts as 0
    // Every part is parsed before any are compared, so one bad part spoils the whole check: "2.x"
    // against "1.0" gives false although 2 is above 1. Numeric comparison makes "1.10" newer than
    // "1.9.5", since 10 is above 9.
    for (size_t i = 0; i < parts; ++i) {
        const bool fromServer = i < server.size() && !engine::ParseInt32(server[i]);
        if (fromServer || (i < app.size() && !engine::ParseInt32(app[i]))) {
            engine::Log::Error("NeedUpdate: version part \"" + (fromServer ? server[i] : app[i]) +
                               "\" is not an integer (server " + last_client_version + ", app " + appVersion + ")");
            return false;
        }
        if (i < server.size()) s[i] = *engine::ParseInt32(server[i]);
        if (i < app.size()) a[i] = *engine::ParseInt32(app[i]);
    }
    // The first part that differs decides; equal versions need nothing.
    for (size_t i = 0; i < parts; ++i)
        if (s[i] != a[i]) return s[i] > a[i];
    return false;
}

void HttpCommunication::SetHostOverride(const std::string& hostPort) {
    if (!hostPort.empty() && !IsHostPort(hostPort)) {
        engine::Log::Warning("Update host \"" + hostPort + "\" ignored: give HOST or HOST:PORT");
        return;
    }
    HostOverride() = hostPort;
}

bool HttpCommunication::HasHost() {
    return !HostOverride().empty() || std::string(buildsettings::kUpdateHost).size() > 0;
}

std::string HttpCommunication::VersionCheckUrl() {
    // The conditional yields a temporary string in both cases, a copy of the override included;
    // binding it to the const reference keeps it alive until the return.
    const std::string& host = HostOverride().empty() ? std::string(buildsettings::kUpdateHost) : HostOverride();
    return "http://" + host + kVersionPath;
}

// The one ts goes into both the field and the token, so the two agree; reading the clock twice
// could straddle a second.
Common::NetRequest::Fields HttpCommunication::VersionRequestFields(const std::string& ts) {
    return {
        {"gameid", buildsettings::kUpdateGameId},
        {"ac", "readgameversion"},
        {"ts", ts},
        {"token", Common::NetRequest::GetMD5(std::string(buildsettings::kUpdateSignSecret) + ts + "|")},
    };
}

HttpCommunication::UpdateDecision HttpCommunication::DecideUpdate(const VersionInfo* info) {
    return DecideUpdate(info, buildsettings::kAppVersion);
}

HttpCommunication::UpdateDecision HttpCommunication::DecideUpdate(const VersionInfo* info,
                                                                  const std::string& appVersion) {
    UpdateDecision d;
    // The null test has to stay first, as the later operands read through info.
    if (!info || info->code != SornetInfo::code_ok || !info->result.NeedUpdate(appVersion) ||
        info->result.force_update == VersionInfo::UpdateFlag_Close)
        return d;
    // The result is filled before the flag is matched, so an unknown force_update such as "3"
    // leaves prompt at None with result set. Callers must go by prompt.
    d.result = info->result;
    // Unescaped once, here, on the copy; a second pass would damage text with a literal percent
    // sign, turning "%2525" into "%25" and then "%".
    d.result.tiptxt = engine::PercentUnescape(info->result.tiptxt);
    if (info->result.force_update == VersionInfo::UpdateFlag_Force)
        d.prompt = UpdatePrompt::Force;
    else if (info->result.force_update == VersionInfo::UpdateFlag_Weak)
        d.prompt = UpdatePrompt::Weak;
    return d;
}

}  // namespace orvane::indiegame
