#pragma once
// The outcome of one web request: not done, then done once with either the
// answer's text or a failure. Not reused. Main thread only.
#include <string>

namespace Common {

class NetAsyncResult {
public:
    const std::string& text() const { return text_; }
    bool isDone() const { return isDone_; }
    // Network error, HTTP error status or time-out.
    bool isNetworkError() const { return isNetworkError_; }

    void onRequestSuccess(std::string result) {
        text_ = std::move(result);
        isDone_ = true;
        isNetworkError_ = false;
    }
    void onRequestFailed() {
        text_.clear();
        isDone_ = true;
        isNetworkError_ = true;
    }

private:
    std::string text_;
    bool isDone_ = false;
    bool isNetworkError_ = false;
};

}  // namespace Common
