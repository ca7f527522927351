#pragma once
// One HTTP GET or POST with a time-out, awaited by a routine; the transfer
// itself runs on the background web worker (engine/net/WebTransfer.h), so the
// main thread never waits on the network.
//
//   auto res = std::make_shared<Common::NetAsyncResult>();
//   co_await Common::NetRequest::Request(NetRequest::HttpMethod::POST, url, fields, {}, res);
//
// Fields and headers keep their insertion order (the order they are sent in).
#include "engine/net/WebTransfer.h"
#include "platform/NetAsyncResult.h"

#include "engine/core/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Common {

class NetRequest {
public:
    enum class HttpMethod { GET = 0, POST = 1 };
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // Attempts of one request.
    static constexpr int tryCount = 1;
    static constexpr double kDefaultTimeoutSeconds = 10.0;

    // Sends the request (tryCount attempts), logging "Http Request: {0}, try
    // count: {1}" for each unless `fields` is absent or is a head-tracking
    // message (msgType "head_rot" / "head_wrist_rot"); fills `res` when it
    // ends: the body on success, a failure on a network error, an HTTP error
    // status or the time-out.
    static engine::Routine Request(HttpMethod method, std::string url, std::optional<Fields> fields, Fields headers,
                                   std::shared_ptr<NetAsyncResult> res);
    static Fields MakeRequestParas(const Fields& fields) { return fields; }
    // The request, built but not sent: POST with `fields` as a URL-encoded
    // form body, or GET to url + "?" + SerializeSimpleForm(fields); the
    // time-out; each header with a non-empty value.
    static engine::WebRequestDesc NewRequest(HttpMethod method, const std::string& url,
                                                        const Fields& fields, const Fields& headers);
    // key=value pairs joined with "&", keys and values percent-escaped
    // (a space is "%20"); "" for no fields.
    static std::string SerializeSimpleForm(const Fields& formFields);
    // Unix time in whole seconds (the engine's clock).
    static std::string GetTimestamp();
    // MD5 of the text's bytes, 32 lower-case hex digits.
    static std::string GetMD5(const std::string& encypStr);

    // The time-out of requests built from now on; tests shorten it.
    static void SetTimeoutSeconds(double seconds) { timeoutSeconds_ = seconds; }
    static double TimeoutSeconds() { return timeoutSeconds_; }

private:
    static inline double timeoutSeconds_ = kDefaultTimeoutSeconds;
};

}  // namespace Common
