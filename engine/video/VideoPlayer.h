#pragma once
// A video player component that plays a file of the app package into a
// texture, the picture fitted vertically (full height, centred, sides
// cropped or barred in black).
//
//   url      "/Startup.mp4" (a package path) or the package folder's full
//            path followed by "/Startup.mp4"; anything outside the package
//            folder is refused.
//
// Decoding (libmpv's software renderer) happens only after
// VideoPlayer::EnableDecoding(true), which the app calls when it has a
// window. Otherwise (headless, tests) no decoder runs: playback "starts" on
// the player's next update and ends at once unless it loops; the texture
// stays black. In both modes the started listeners hear about it once per
// Play, from the player's Update, so a listener added right after Play (or
// after activation with playOnAwake) is in time. Main thread only.
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D;
class VideoDecoder;

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    std::string url;
    bool playOnAwake = true;  // plays each time it becomes active
    bool isLooping = false;
    // Texture size; 0 = the video's own size (headless: 16 x 9).
    int targetWidth = 0, targetHeight = 0;
    // The picture; created on Play when empty.
    std::shared_ptr<Texture2D> texture;

    void Play();
    // Stops decoding; the texture keeps the last picture.
    void Stop();
    bool IsPlaying() const { return state_ == State::Starting || state_ == State::Playing; }
    // The first picture of the current Play has been shown.
    bool HasStarted() const { return started_; }

    using Listener = std::function<void(VideoPlayer&)>;
    int AddStartedListener(Listener listener);
    void RemoveStartedListener(int id);
    // Called when a non-looping video reaches its end.
    int AddFinishedListener(Listener listener);
    void RemoveFinishedListener(int id);

    static void EnableDecoding(bool enabled);
    static bool DecodingEnabled();
    // The file `url` names, or empty (with an error line) when it is
    // refused or missing.
    static std::string ResolveUrl(const std::string& url);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Starting, Playing, Ended };
    void Start(const std::string& file);
    void Open(const std::string& file);
    void Fire(std::vector<std::pair<int, Listener>>& list);
    void EnsureTexture(int width, int height);

    State state_ = State::Stopped;
    bool started_ = false;
    std::string openedUrl_, openedFile_;
    std::unique_ptr<VideoDecoder> decoder_;
    std::vector<uint8_t> frame_;
    std::vector<std::pair<int, Listener>> startedListeners_, finishedListeners_;
    int nextListener_ = 1;
};

}  // namespace engine
