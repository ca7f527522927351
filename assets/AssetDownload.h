#pragma once
// A download handle: fetches one URL in the background and keeps what
// arrived (bytes, text, an asset pack read from them). Polled from the main
// thread (IsDone, Progress).
//
// URLs:
//   http://, https://            fetched by the web worker (WebTransfer.h)
//   file:///<absolute path>      a local file
//   jar:file://<package>!/assets<path>
//                                a file of the app package (engine::AppPaths::PackagePath)
// Local paths with "." or ".." parts, and any other form, end at once with
// an error. A finished handle reports an empty Error() on success.
//
// Priority orders nothing here (one worker serves every transfer); it is
// kept so callers state what they need.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class WebTransfer;
}

namespace orvane::indiegame {

class AssetPack;

class AssetDownload {
public:
    enum class Priority { Low, Normal, High };

    static std::shared_ptr<AssetDownload> Start(const std::string& url, Priority priority = Priority::Normal);
    ~AssetDownload();

    const std::string& Url() const { return url_; }
    bool IsDone() const;
    // 0 until data has arrived, 1 when done (see WebTransfer::Progress).
    float Progress() const;
    // Valid once done.
    const std::string& Error() const;
    // The body as received (text and bytes are the same data).
    const std::string& Text() const;
    const std::string& Bytes() const { return Text(); }
    // The body read as an asset pack, once; later calls return the same
    // pack. nullptr (and an error line) when it is not one or the download
    // failed.
    std::shared_ptr<AssetPack> Pack();
    // Stops a running download and drops what was received.
    void Dispose();

private:
    AssetDownload() = default;
    std::string url_;
    std::shared_ptr<engine::WebTransfer> transfer_;
    std::string localError_, localBody_;
    bool packRead_ = false;
    bool disposed_ = false;
    std::shared_ptr<AssetPack> pack_;
};

}  // namespace orvane::indiegame
