#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoFrame.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <atomic>
#include <cstdlib>

namespace engine {
namespace {

class MpvDecoder : public VideoDecoder {
public:
    ~MpvDecoder() override {
        if (render_) mpv_render_context_free(render_);
        if (mpv_) mpv_terminate_destroy(mpv_);
    }

    bool Init(const std::string& file, bool loop) {
        mpv_ = mpv_create();
        if (!mpv_) return Fail("mpv could not be created");
        mpv_set_option_string(mpv_, "vo", "libmpv");
        mpv_set_option_string(mpv_, "hwdec", "no");
        mpv_set_option_string(mpv_, "terminal", "no");
        mpv_set_option_string(mpv_, "audio-fallback-to-null", "yes");
        mpv_set_option_string(mpv_, "loop-file", loop ? "inf" : "no");
        mpv_request_log_messages(mpv_, "error");
        if (mpv_initialize(mpv_) < 0) return Fail("mpv could not start");
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (mpv_render_context_create(&render_, mpv_, params) < 0) return Fail("mpv has no software renderer");
        mpv_render_context_set_update_callback(render_, &MpvDecoder::OnUpdate, this);
        const char* cmd[] = {"loadfile", file.c_str(), nullptr};
        if (mpv_command(mpv_, cmd) < 0) return Fail("mpv refused the file");
        return true;
    }

    Result Step(int targetWidth, int targetHeight, std::vector<uint8_t>& rgba, int& width, int& height) override {
        Result r;
        while (mpv_) {
            mpv_event* e = mpv_wait_event(mpv_, 0);
            if (e->event_id == MPV_EVENT_NONE) break;
            if (e->event_id == MPV_EVENT_LOG_MESSAGE) {
                auto* m = static_cast<mpv_event_log_message*>(e->data);
                std::string text = m->text ? m->text : "";
                while (!text.empty() && text.back() == '\n') text.pop_back();
                Log::Warning("video: mpv: " + text);
            } else if (e->event_id == MPV_EVENT_VIDEO_RECONFIG) {
                int64_t w = 0, h = 0;
                mpv_get_property(mpv_, "dwidth", MPV_FORMAT_INT64, &w);
                mpv_get_property(mpv_, "dheight", MPV_FORMAT_INT64, &h);
                videoWidth_ = static_cast<int>(w);
                videoHeight_ = static_cast<int>(h);
            } else if (e->event_id == MPV_EVENT_END_FILE) {
                auto* end = static_cast<mpv_event_end_file*>(e->data);
                if (end->reason == MPV_END_FILE_REASON_ERROR) {
                    Log::Error(std::string("video: cannot play: ") + mpv_error_string(end->error));
                    r.failed = true;
                } else if (end->reason == MPV_END_FILE_REASON_EOF) {
                    r.ended = true;
                }
            }
        }
        if (!render_ || !dirty_.exchange(false)) return r;
        if (!(mpv_render_context_update(render_) & MPV_RENDER_UPDATE_FRAME)) return r;
        if (videoWidth_ <= 0 || videoHeight_ <= 0) return r;

        int th = targetHeight > 0 ? targetHeight : videoHeight_;
        int tw = targetWidth > 0 ? targetWidth : FittedWidth(videoWidth_, videoHeight_, th);
        int pw = FittedWidth(videoWidth_, videoHeight_, th), ph = th;
        // mpv wants 64-byte aligned rows and start.
        size_t stride = (static_cast<size_t>(pw) * 4 + 63) / 64 * 64;
        buffer_.resize(stride * ph + 64);
        uint8_t* base = buffer_.data();
        uint8_t* aligned = base + (64 - reinterpret_cast<uintptr_t>(base) % 64) % 64;
        int size[2] = {pw, ph};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_SW_SIZE, size},
            {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},
            {MPV_RENDER_PARAM_SW_STRIDE, &stride},
            {MPV_RENDER_PARAM_SW_POINTER, aligned},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (mpv_render_context_render(render_, params) < 0) return r;
        ComposeFittedVertically(aligned, pw, ph, stride, rgba, tw, th);
        width = tw;
        height = th;
        r.newFrame = true;
        return r;
    }

private:
    static void OnUpdate(void* self) { static_cast<MpvDecoder*>(self)->dirty_ = true; }
    bool Fail(const std::string& why) {
        Log::Error("video: " + why);
        return false;
    }

    mpv_handle* mpv_ = nullptr;
    mpv_render_context* render_ = nullptr;
    std::atomic<bool> dirty_{false};
    int videoWidth_ = 0, videoHeight_ = 0;
    std::vector<uint8_t> buffer_;
};

}  // namespace

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& file, bool loop) {
    auto d = std::make_unique<MpvDecoder>();
    if (!d->Init(file, loop)) return nullptr;
    return d;
}

}  // namespace engine
