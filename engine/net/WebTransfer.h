#pragma once
// One HTTP(S) transfer run by a background worker (libcurl), polled from the
// main thread. The worker is started on first use and serves every transfer
// of the process; nothing here blocks the caller.
//
//   auto t = WebTransfer::Start({WebMethod::Post, url, body});
//   auto done = [t] { return t->IsDone(); };
//   co_await engine::WaitUntil(done);   // see below: name the lambda
//   if (!t->Failed()) Use(t->Body());
//
// GCC 12 destroys a capturing lambda written inside a co_await expression
// twice; name it first, as above.
//
// Contract:
// - Only "http" and "https" URLs are fetched, redirects included (at most 8
//   redirects, each again http or https); anything else ends at once with an
//   error. Bodies larger than kMaxBodyBytes end the transfer with an error.
// - IsDone, Progress and BytesReceived may be read at any time; the results
//   (status, error, body) only once IsDone() is true, and they do not change
//   afterwards.
// - Dropping the last reference aborts a running transfer.
// Thread-safe for one main-thread user per transfer.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class WebMethod { Get, Post };

struct WebRequestDesc {
    WebMethod method = WebMethod::Get;
    std::string url;
    // POST body, sent as contentType.
    std::string body;
    std::string contentType = "application/x-www-form-urlencoded";
    std::vector<std::pair<std::string, std::string>> headers;
    // Whole-transfer limit in seconds; 0 waits as long as it takes.
    double timeoutSeconds = 0;
};

class WebTransfer {
public:
    static constexpr uint64_t kMaxBodyBytes = 64ull << 20;

    // Queues the transfer on the worker.
    static std::shared_ptr<WebTransfer> Start(WebRequestDesc desc);
    ~WebTransfer();
    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;

    const std::string& Url() const;
    bool IsDone() const;
    // 0 until the first byte of the body arrives; then the received share of
    // the announced length (a small positive value when none is announced);
    // 1 when done.
    float Progress() const;
    uint64_t BytesReceived() const;

    // Results, valid once done.
    // The transfer itself failed: no connection, time-out, abort, bad URL.
    bool IsNetworkError() const;
    // An answer arrived with status 400 or above.
    bool IsHttpError() const;
    bool Failed() const { return IsNetworkError() || IsHttpError(); }
    long StatusCode() const;
    // Empty on success; otherwise says what went wrong ("HTTP 500", the
    // client's own text for network errors).
    const std::string& Error() const;
    const std::string& Body() const;

    void Abort();

    // Body bytes received by every transfer of the process so far.
    static uint64_t TotalBytesReceived();

    struct State;

private:
    explicit WebTransfer(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

}  // namespace engine
