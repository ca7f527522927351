/*
 * Builds web requests and runs them as a routine that waits for the background transfer. Request
 * has NewRequest place the fields in the body or the query, starts the transfer, suspends until it
 * is done and reports through the shared NetAsyncResult. A caller must await the routine before
 * reading that result.
 */
#include "platform/NetRequest.h"

#include "engine/codec/Md5.h"
#include "engine/codec/UrlCoding.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

namespace Common {

using engine::WebMethod;
using engine::WebRequestDesc;
using engine::WebTransfer;

std::string NetRequest::SerializeSimpleForm(const Fields& formFields) {
    std::string out;
    for (const auto& [k, v] : formFields) {
        // Once a pair is written, out holds at least "=", so the separator goes between pairs
        // only: a = "x y" and b = "1" give "a=x%20y&b=1".
        if (!out.empty()) out += '&';
        out += engine::PercentEscape(k) + "=" + engine::PercentEscape(v);
    }
    return out;
}

std::string NetRequest::GetTimestamp() { return std::to_string(engine::Clock::UnixSeconds()); }

std::string NetRequest::GetMD5(const std::string& encypStr) { return engine::Md5Hex(encypStr); }

WebRequestDesc NetRequest::NewRequest(HttpMethod method, const std::string& url, const Fields& fields,
                                      const Fields& headers) {
    WebRequestDesc d;
    if (method == HttpMethod::POST) {
        d.method = WebMethod::Post;
        d.url = url;
        d.body = engine::FormUrlEncode(fields);
    } else {
        d.method = WebMethod::Get;
        // The "?" is added even when there are no fields.
        d.url = url + "?" + SerializeSimpleForm(fields);
    }
    d.timeoutSeconds = timeoutSeconds_;
    for (const auto& [name, value] : headers)
        if (!value.empty()) d.headers.emplace_back(name, value);
    return d;
}

namespace {
bool IsHeadTracking(const NetRequest::Fields& fields) {
    for (const auto& [k, v] : fields)
        if (k == "msgType" && (v == "head_rot" || v == "head_wrist_rot")) return true;
    return false;
}
}  // namespace

// The parameters are taken by value because the routine outlives the call that made it; references
// could dangle after the first suspension.
engine::Routine NetRequest::Request(HttpMethod method, std::string url, std::optional<Fields> fields,
                                    Fields headers, std::shared_ptr<NetAsyncResult> res) {
    Fields paras = fields ? MakeRequestParas(*fields) : Fields{};
    for (int i = 0; i < tryCount; ++i) {
        // Built anew for each attempt, since Start below takes the description by move.
        WebRequestDesc desc = NewRequest(method, url, paras, headers);
        // The logged URL carries the fields of a GET but not those of a POST, which travel in the
        // body.
        if (fields && !IsHeadTracking(*fields))
            engine::Log::Info(fmt::format("Http Request: {0}, try count: {1}", engine::PercentUnescape(desc.url), i));
        std::shared_ptr<WebTransfer> t = WebTransfer::Start(std::move(desc));
        auto done = [t] { return t->IsDone(); };
        co_await engine::WaitUntil(done);
        if (!t->Failed()) {
            if (res) res->onRequestSuccess(t->Body());
            co_return;
        }
        // The pause grows by 0.1 s per failure and is skipped after the last attempt: three tries
        // would wait 0.1 s and 0.2 s, while a single try never waits.
        if (i + 1 < tryCount) co_await engine::WaitForSeconds(static_cast<float>(i + 1) * 0.1f);
    }
    if (res) res->onRequestFailed();
}

}  // namespace Common
