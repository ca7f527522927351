/*
 * Fetches http and https URLs on one worker thread that drives all transfers through a single
 * libcurl multi handle. Start() puts a State into the worker's queue; the worker turns it into an
 * easy handle in Begin(), collects the body through callbacks and records the outcome in End().
 * Caller and worker share the State, so either may let go of it first. Setting `done` is the
 * hand-over: the getters for results check it before they read the plain fields. Abort() only
 * raises a flag and wakes the worker, which does the ending itself.
 */
#include "engine/net/WebTransfer.h"

#include "engine/codec/UrlCoding.h"
#include "engine/core/AppInfo.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace engine {

struct WebTransfer::State {
    WebRequestDesc desc;
    std::atomic<bool> done{false};
    std::atomic<bool> abortRequested{false};
    std::atomic<uint64_t> received{0};
    std::atomic<int64_t> announced{-1};
    // Written by the worker before `done` is set, read-only afterwards.
    bool networkError = false;
    bool httpError = false;
    long status = 0;
    std::string error;
    std::string body;
    bool tooLarge = false;

    // The release store pairs with the acquire load in IsDone(), which makes the results visible
    // to the caller. It has to be the last write to the State, as results are read without a lock
    // afterwards.
    void Finish() { done.store(true, std::memory_order_release); }
};

namespace {

std::atomic<uint64_t> gTotalReceived{0};

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// One easy handle in flight.
struct Active {
    std::shared_ptr<WebTransfer::State> state;
    curl_slist* headers = nullptr;
    // libcurl writes here during the transfer, so the buffer must keep its address until the
    // handle is cleaned up.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Checks the size before appending, so the body does not grow past kMaxBodyBytes. Returning fewer
// bytes than were offered makes libcurl fail the transfer, and tooLarge tells End() why.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    size_t n = size * count;
    auto& s = *a->state;
    if (s.body.size() + n > WebTransfer::kMaxBodyBytes) {
        s.tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    s.body.append(data, n);
    s.received.fetch_add(n, std::memory_order_relaxed);
    gTotalReceived.fetch_add(n, std::memory_order_relaxed);
    return n;
}

int OnProgress(void* user, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t) {
    auto* a = static_cast<Active*>(user);
    // libcurl passes 0 while the size is unknown, so `announced` stays at -1 until there is a real
    // total.
    if (dltotal > 0) a->state->announced.store(static_cast<int64_t>(dltotal), std::memory_order_relaxed);
    return a->state->abortRequested.load(std::memory_order_relaxed) ? 1 : 0;
}

class Worker {
public:
    static Worker& Get() {
        static Worker w;
        return w;
    }

    void Add(std::shared_ptr<WebTransfer::State> s) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            incoming_.push_back(std::move(s));
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        curl_multi_wakeup(multi_);
    }

    void Wake() { curl_multi_wakeup(multi_); }

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        // The thread uses multi_ until it returns, so the join comes before the cleanup.
        if (thread_.joinable()) thread_.join();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

private:
    Worker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }

    void Begin(std::shared_ptr<WebTransfer::State> s) {
        const WebRequestDesc& d = s->desc;
        CURL* easy = curl_easy_init();
        if (!easy) {
            s->networkError = true;
            s->error = "Cannot create a transfer";
            s->Finish();
            return;
        }
        auto a = std::make_unique<Active>();
        // d refers into the State itself, not to the pointer s, so it stays valid after this move.
        a->state = std::move(s);
        curl_easy_setopt(easy, CURLOPT_URL, d.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Start() checks only the first URL; this holds redirects to the same two schemes.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, AppInfo::Current().tag.c_str());  // libcurl copies it
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, a->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, a.get());
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, a.get());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, a.get());
        // No limit is set for zero or less. Since 0 ms would mean no limit to libcurl, tiny values
        // are raised to 1 ms: 0.0004 s is 0.4 ms and becomes 1.
        if (d.timeoutSeconds > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, d.timeoutSeconds * 1000.0)));
        if (d.method == WebMethod::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The size has to be set before COPYPOSTFIELDS, which copies that many bytes. Without
            // it libcurl would stop at the first zero byte and send 1 byte of a 3-byte body such
            // as a, 0, b.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(d.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, d.body.c_str());
            if (!d.contentType.empty() && !HasLineBreak(d.contentType))
                a->headers = curl_slist_append(a->headers, ("Content-Type: " + d.contentType).c_str());
        }
        for (const auto& [name, value] : d.headers) {
            // A line break would let a value start a header of its own.
            if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
                continue;
            a->headers = curl_slist_append(a->headers, (name + ": " + value).c_str());
        }
        if (a->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, a->headers);
        // Moving the unique_ptr leaves the Active where it is, so the pointers given to libcurl
        // above stay valid.
        active_[easy] = std::move(a);
        curl_multi_add_handle(multi_, easy);
    }

    void End(CURL* easy, CURLcode code) {
        auto it = active_.find(easy);
        if (it == active_.end()) return;
        std::unique_ptr<Active> a = std::move(it->second);
        active_.erase(it);
        WebTransfer::State& s = *a->state;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &s.status);
        if (code != CURLE_OK) {
            s.networkError = true;
            // Tested first, because libcurl reports this case as a plain write error.
            if (s.tooLarge)
                s.error = "Answer larger than " + std::to_string(WebTransfer::kMaxBodyBytes) + " bytes";
            else if (code == CURLE_OPERATION_TIMEDOUT)
                s.error = "Request timeout";
            else if (code == CURLE_ABORTED_BY_CALLBACK)
                s.error = "Request aborted";
            else
                s.error = a->errorBuffer[0] ? a->errorBuffer : curl_easy_strerror(code);
            s.body.clear();
        } else if (s.status >= 400) {
            // The transfer itself worked, so the body of the error answer is kept, unlike after a
            // network error.
            s.httpError = true;
            s.error = "HTTP " + std::to_string(s.status);
        }
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        // libcurl does not copy the header list, so it is freed only after the handle that uses it
        // is gone.
        curl_slist_free_all(a->headers);
        s.Finish();
    }

    void Run() {
        for (;;) {
            std::vector<std::shared_ptr<WebTransfer::State>> fresh;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stop_) break;
                fresh.swap(incoming_);
            }
            for (auto& s : fresh) Begin(std::move(s));
            // Aborted transfers whose progress callback would come late.
            std::vector<CURL*> aborted;
            // Collected first, because End() erases from active_ and would break the loop over it.
            for (auto& [easy, a] : active_)
                if (a->state->abortRequested.load(std::memory_order_relaxed)) aborted.push_back(easy);
            for (CURL* easy : aborted) End(easy, CURLE_ABORTED_BY_CALLBACK);

            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left))
                if (msg->msg == CURLMSG_DONE) End(msg->easy_handle, msg->data.result);
            // Sleeps until there is network activity, a wakeup from Add() or Wake(), or 250 ms
            // have passed.
            curl_multi_poll(multi_, nullptr, 0, 250, nullptr);
        }
        std::vector<CURL*> rest;
        for (auto& [easy, a] : active_) rest.push_back(easy);
        for (CURL* easy : rest) End(easy, CURLE_ABORTED_BY_CALLBACK);
        std::lock_guard<std::mutex> lock(mutex_);
        // Requests that were queued but not begun are finished too, so a caller that waits for
        // IsDone() does not wait forever.
        for (auto& s : incoming_) {
            s->networkError = true;
            s->error = "Request aborted";
            s->Finish();
        }
        incoming_.clear();
    }

    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<std::shared_ptr<WebTransfer::State>> incoming_;
    bool stop_ = false;
    std::thread thread_;
    std::map<CURL*, std::unique_ptr<Active>> active_;  // worker thread only
};

}  // namespace

std::shared_ptr<WebTransfer> WebTransfer::Start(WebRequestDesc desc) {
    auto s = std::make_shared<State>();
    s->desc = std::move(desc);
    std::shared_ptr<WebTransfer> t(new WebTransfer(s));
    const std::string& url = s->desc.url;
    // The caller still gets a transfer, already done and with its error set, so it needs no
    // separate path for a refused URL.
    if (!engine::HasScheme(url, "http") && !engine::HasScheme(url, "https")) {
        s->networkError = true;
        s->error = "Unsupported URL \"" + url + "\": only http and https are fetched";
        s->Finish();
        return t;
    }
    Worker::Get().Add(s);
    return t;
}

WebTransfer::~WebTransfer() { Abort(); }

// Returns without waiting: IsDone() turns true later, once the worker has ended the transfer. If
// the transfer completes before the worker sees the flag, its result stands.
void WebTransfer::Abort() {
    if (state_->done.load(std::memory_order_acquire)) return;
    state_->abortRequested.store(true, std::memory_order_relaxed);
    Worker::Get().Wake();
}

const std::string& WebTransfer::Url() const { return state_->desc.url; }
bool WebTransfer::IsDone() const { return state_->done.load(std::memory_order_acquire); }

float WebTransfer::Progress() const {
    if (IsDone()) return 1.f;
    uint64_t got = state_->received.load(std::memory_order_relaxed);
    if (got == 0) return 0.f;
    int64_t total = state_->announced.load(std::memory_order_relaxed);
    if (total <= 0) return 0.01f;
    // Values of 0 and 1 are kept for "nothing yet" and "done". 500 of 2000 bytes give 0.25, 5 of
    // 2000 are raised to 0.01, and a full count that is not yet done shows 0.99.
    return std::clamp(static_cast<float>(static_cast<double>(got) / static_cast<double>(total)), 0.01f, 0.99f);
}

uint64_t WebTransfer::BytesReceived() const { return state_->received.load(std::memory_order_relaxed); }
bool WebTransfer::IsNetworkError() const { return IsDone() && state_->networkError; }
bool WebTransfer::IsHttpError() const { return IsDone() && state_->httpError; }
long WebTransfer::StatusCode() const { return IsDone() ? state_->status : 0; }

const std::string& WebTransfer::Error() const {
    static const std::string kNone;
    return IsDone() ? state_->error : kNone;
}

const std::string& WebTransfer::Body() const {
    static const std::string kNone;
    return IsDone() ? state_->body : kNone;
}

// Counts body bytes of all transfers, including those that failed later.
uint64_t WebTransfer::TotalBytesReceived() { return gTotalReceived.load(std::memory_order_relaxed); }

}  // namespace engine
