/*
 * Turns a URL into a handle that can be polled. The URL's prefix picks the route: web URLs get a
 * background transfer, while package and disk files are read in full before Start returns, so
 * those handles are done from the outset. Status and body queries go to the transfer while there
 * is one and to the local strings otherwise, and Dispose moves the outcome from the first to the
 * second. The finished body is parsed as a pack once, and the result is kept.
 */
#include "assets/AssetDownload.h"

#include "assets/AssetPack.h"
#include "engine/net/WebTransfer.h"

#include "engine/core/Log.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <sstream>

namespace orvane::indiegame {

using engine::WebRequestDesc;
using engine::WebTransfer;

namespace {

// An absolute path without "." or ".." parts (empty parts are allowed:
// "file:///" + "/home/..." gives a double slash).
bool IsPlainAbsolutePath(const std::string& p) {
    // An embedded NUL is refused because opening the file would stop at it and use a shorter path
    // than the one checked here.
    if (p.empty() || p.front() != '/' || p.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start < p.size()) {
        size_t slash = p.find('/', start);
        // Parts are compared whole: "/a/../b" is refused at its third part, while "/a/..b" passes.
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    // An empty file still counts as read: the insertion then only sets the fail state of ss, which
    // is not looked at, and out becomes empty.
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

std::shared_ptr<AssetDownload> AssetDownload::Start(const std::string& url, Priority) {
    std::shared_ptr<AssetDownload> d(new AssetDownload());
    d->url_ = url;
    if (url.starts_with("http://") || url.starts_with("https://")) {
        WebRequestDesc req;
        req.url = url;
        d->transfer_ = WebTransfer::Start(std::move(req));
        return d;
    }
    const std::string jar = "jar:file://" + engine::AppPaths::PackagePath() + "!/assets";
    if (url.starts_with(jar)) {
        std::string inner = url.substr(jar.size());
        // The safety check takes a path without leading slashes, but the read uses inner with its
        // slash. "!/assets/cfg/a.json" gives inner "/cfg/a.json" and rel "cfg/a.json";
        // "!/assetsX/a" gives "X/a", which is refused for lacking the slash.
        std::string rel = inner;
        while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
        if (inner.empty() || inner.front() != '/' || !engine::Resources::IsSafeRelativePath(rel))
            d->localError_ = "Refused package URL " + url;
        else if (auto text = engine::Resources::ReadPackageFile(inner))
            d->localBody_ = std::move(*text);
        else
            d->localError_ = "Couldn't open file " + url;
        return d;
    }
    if (url.starts_with("file://")) {
        std::string path = url.substr(7);
        if (!IsPlainAbsolutePath(path))
            d->localError_ = "Refused file URL " + url;
        else if (!ReadWholeFile(path, d->localBody_))
            d->localError_ = "Couldn't open file " + url;
        return d;
    }
    d->localError_ = "Unsupported URL " + url;
    return d;
}

AssetDownload::~AssetDownload() = default;

bool AssetDownload::IsDone() const { return !transfer_ || transfer_->IsDone(); }

float AssetDownload::Progress() const { return transfer_ ? transfer_->Progress() : 1.f; }

const std::string& AssetDownload::Error() const {
    if (disposed_ || !transfer_) return localError_;
    return transfer_->Error();
}

const std::string& AssetDownload::Text() const {
    if (disposed_ || !transfer_) return localBody_;
    return transfer_->Body();
}

std::shared_ptr<AssetPack> AssetDownload::Pack() {
    if (packRead_) return pack_;
    if (!IsDone()) return nullptr;
    // Set before the outcome is known, so a failure is remembered and logged once. A call made too
    // early returns above and doesn't use up the attempt.
    packRead_ = true;
    if (!Error().empty()) return nullptr;
    std::string error;
    pack_ = AssetPack::FromBytes(Text(), url_, &error);
    if (!pack_) engine::Log::Error(error);
    return pack_;
}

void AssetDownload::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (transfer_) {
        // The error is copied out before the transfer is released, so a disposed handle still
        // tells how it ended: empty after a success, "Request aborted" when it was cut short.
        if (!transfer_->IsDone()) {
            transfer_->Abort();
            localError_ = "Request aborted";
        } else {
            localError_ = transfer_->Error();
        }
        transfer_.reset();
    }
    localBody_.clear();
}

}  // namespace orvane::indiegame
