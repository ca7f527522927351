/*
 * Plays one video at a time through a small state machine: Play resolves the url and opens it, and
 * each Update pulls a picture, uploads it to the texture and tells the listeners. With decoding
 * off there is no decoder, and Update walks through the same states by itself. Stopping, failing
 * and ending all drop the decoder, while the texture keeps its last picture.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/AppPaths.h"
#include "engine/resources/Resources.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoFrame.h"

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {
// Shared by all players and read when a playback opens, so a change leaves a running playback as
// it is until the next start.
bool g_decoding = false;
constexpr int kHeadlessWidth = 16, kHeadlessHeight = 9;
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::EnableDecoding(bool enabled) { g_decoding = enabled; }
bool VideoPlayer::DecodingEnabled() { return g_decoding; }

std::string VideoPlayer::ResolveUrl(const std::string& url) {
    std::string package = AppPaths::PackagePath();
    std::string rel = url;
    if (rel.starts_with("file://")) rel.erase(0, 7);
    // The check for '/' makes the package folder match as a whole name: with package "/data/app",
    // "/data/app/a.mp4" becomes "/a.mp4", while "/data/app2/a.mp4" keeps its full path and is
    // looked up below the package.
    if (!package.empty() && rel.size() > package.size() && rel.compare(0, package.size(), package) == 0 &&
        rel[package.size()] == '/')
        rel.erase(0, package.size());
    while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
    if (!Resources::IsSafeRelativePath(rel)) {
        Log::Error("video: refused \"" + url + "\": only files of the app package play");
        return {};
    }
    std::string file = package + "/" + rel;
    std::error_code ec;
    // With the error code overload a file system error does not throw; it counts as a missing
    // file.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error("video: no file \"" + url + "\" in the app package");
        return {};
    }
    return file;
}

int VideoPlayer::AddStartedListener(Listener listener) {
    // Both lists draw ids from the same counter, so an id from one never matches an entry of the
    // other.
    startedListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void VideoPlayer::RemoveStartedListener(int id) {
    std::erase_if(startedListeners_, [id](const auto& p) { return p.first == id; });
}

int VideoPlayer::AddFinishedListener(Listener listener) {
    finishedListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void VideoPlayer::RemoveFinishedListener(int id) {
    std::erase_if(finishedListeners_, [id](const auto& p) { return p.first == id; });
}

void VideoPlayer::Fire(std::vector<std::pair<int, Listener>>& list) {
    auto copy = list;  // listeners often remove themselves
    // A listener may destroy the player, so the reference is tested before each call.
    Ref<Component> self(this);
    for (auto& [id, fn] : copy) {
        if (!self) return;
        fn(*this);
    }
}

void VideoPlayer::EnsureTexture(int width, int height) {
    // A texture assigned from outside is kept whatever its size, since SetPixels is given the size
    // with every picture.
    if (!texture) {
        texture = Texture2D::Create(width, height);
        texture->name = "VideoPlayer";
    }
}

void VideoPlayer::Play() { Start(ResolveUrl(url)); }

void VideoPlayer::Start(const std::string& file) {
    decoder_.reset();
    started_ = false;
    openedUrl_ = url;
    openedFile_ = file;
    // Set before Open, which replaces it with Stopped when the file is empty or the decoder cannot
    // be created.
    state_ = State::Starting;
    Open(file);
}

void VideoPlayer::Open(const std::string& file) {
    if (file.empty()) {
        state_ = State::Stopped;
        return;
    }
    if (!g_decoding) {
        int w = targetWidth > 0 ? targetWidth : kHeadlessWidth;
        int h = targetHeight > 0 ? targetHeight : kHeadlessHeight;
        EnsureTexture(w, h);
        std::vector<uint8_t> black;
        // A null source copies nothing and leaves the opaque black fill.
        ComposeFittedVertically(nullptr, 0, 0, 0, black, w, h);
        texture->SetPixels(black.data(), w, h);
        return;
    }
    decoder_ = VideoDecoder::Open(file, isLooping);
    if (!decoder_) state_ = State::Stopped;
}

void VideoPlayer::Stop() {
    decoder_.reset();
    state_ = State::Stopped;
    started_ = false;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Update() {
    if (!IsPlaying()) return;
    // A new url while playing restarts with it, unless it names the file
    // that plays ("/Startup.mp4" and the package folder's full path to it).
    if (url != openedUrl_) {
        std::string file = ResolveUrl(url);
        // Recording the new spelling keeps the next updates from resolving it again. A refused url
        // goes to Start as an empty file, which stops the playback.
        if (!file.empty() && file == openedFile_) {
            openedUrl_ = url;
        } else {
            Start(file);
            if (!IsPlaying()) return;
        }
    }
    if (!decoder_) {
        // Headless: the picture is there at once.
        if (started_) return;  // looping on
        state_ = State::Playing;
        started_ = true;
        Fire(startedListeners_);
        // A started listener may have called Stop or Play, and then the state is no longer Playing
        // and no end is reported.
        if (state_ == State::Playing && !isLooping) {
            state_ = State::Ended;
            Fire(finishedListeners_);
        }
        return;
    }
    int w = 0, h = 0;
    VideoDecoder::Result r = decoder_->Step(targetWidth, targetHeight, frame_, w, h);
    if (r.newFrame) {
        EnsureTexture(w, h);
        texture->SetPixels(frame_.data(), w, h);
        if (!started_) {
            started_ = true;
            state_ = State::Playing;
            Fire(startedListeners_);
        }
    }
    if (r.failed && IsPlaying()) {
        decoder_.reset();
        state_ = State::Stopped;
    } else if (r.ended && IsPlaying()) {
        // Decoder and state are settled before the listeners run, so a finished listener can call
        // Play and the new playback is left alone.
        decoder_.reset();
        state_ = State::Ended;
        Fire(finishedListeners_);
    }
}

}  // namespace engine
