#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoFrame.h"

#include <dlfcn.h>
#include <mpv/client.h>
#include <mpv/render.h>

#include <atomic>
#include <cstdlib>
#include <type_traits>

namespace engine {
namespace {

// libmpv and the two hundred libraries behind it are loaded with the first
// video: a run that plays none (every headless run) never maps them, and
// the boot does not wait for their relocation. They stay loaded (some of
// them leave threads and exit handlers behind that a dlclose would cut off).
struct MpvApi {
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_set_option_string) set_option_string = nullptr;
    decltype(&::mpv_request_log_messages) request_log_messages = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_render_context_create) render_context_create = nullptr;
    decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback = nullptr;
    decltype(&::mpv_render_context_update) render_context_update = nullptr;
    decltype(&::mpv_render_context_render) render_context_render = nullptr;
    decltype(&::mpv_render_context_free) render_context_free = nullptr;
    decltype(&::mpv_command) command = nullptr;
    decltype(&::mpv_wait_event) wait_event = nullptr;
    decltype(&::mpv_get_property) get_property = nullptr;
    decltype(&::mpv_error_string) error_string = nullptr;
    decltype(&::mpv_terminate_destroy) terminate_destroy = nullptr;
};

struct MpvLibrary {
    void* handle = nullptr;
    int users = 0;
    MpvApi api;
};
MpvLibrary& Library() {
    static MpvLibrary lib;
    return lib;
}
const MpvApi* Mpv() { return &Library().api; }

// Loads libmpv (once); false (an error line) when it cannot be.
bool AcquireMpv() {
    MpvLibrary& lib = Library();
    if (lib.handle) {
        ++lib.users;
        return true;
    }
    void* handle = dlopen("libmpv.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle) handle = dlopen("libmpv.so", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        Log::Error(std::string("video: libmpv cannot be loaded: ") + (why ? why : "not found"));
        return false;
    }
    MpvApi a;
    bool all = true;
    auto load = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
        all = all && fn;
    };
    load(a.create, "mpv_create");
    load(a.set_option_string, "mpv_set_option_string");
    load(a.request_log_messages, "mpv_request_log_messages");
    load(a.initialize, "mpv_initialize");
    load(a.render_context_create, "mpv_render_context_create");
    load(a.render_context_set_update_callback, "mpv_render_context_set_update_callback");
    load(a.render_context_update, "mpv_render_context_update");
    load(a.render_context_render, "mpv_render_context_render");
    load(a.render_context_free, "mpv_render_context_free");
    load(a.command, "mpv_command");
    load(a.wait_event, "mpv_wait_event");
    load(a.get_property, "mpv_get_property");
    load(a.error_string, "mpv_error_string");
    load(a.terminate_destroy, "mpv_terminate_destroy");
    if (!all) {
        Log::Error("video: libmpv lacks functions the player needs");
        dlclose(handle);
        return false;
    }
    lib.handle = handle;
    lib.api = a;
    lib.users = 1;
    return true;
}

void ReleaseMpv() {
    MpvLibrary& lib = Library();
    if (lib.users > 0) --lib.users;
}

class MpvDecoder : public VideoDecoder {
public:
    // The library is held from here to the end of the destructor.
    MpvDecoder() = default;
    ~MpvDecoder() override {
        if (render_) Mpv()->render_context_free(render_);
        if (mpv_) Mpv()->terminate_destroy(mpv_);
        ReleaseMpv();
    }

    bool Init(const std::string& file, bool loop) {
        mpv_ = Mpv()->create();
        if (!mpv_) return Fail("mpv could not be created");
        Mpv()->set_option_string(mpv_, "vo", "libmpv");
        Mpv()->set_option_string(mpv_, "hwdec", "no");
        Mpv()->set_option_string(mpv_, "terminal", "no");
        Mpv()->set_option_string(mpv_, "audio-fallback-to-null", "yes");
        Mpv()->set_option_string(mpv_, "loop-file", loop ? "inf" : "no");
        Mpv()->request_log_messages(mpv_, "error");
        if (Mpv()->initialize(mpv_) < 0) return Fail("mpv could not start");
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (Mpv()->render_context_create(&render_, mpv_, params) < 0) return Fail("mpv has no software renderer");
        Mpv()->render_context_set_update_callback(render_, &MpvDecoder::OnUpdate, this);
        const char* cmd[] = {"loadfile", file.c_str(), nullptr};
        if (Mpv()->command(mpv_, cmd) < 0) return Fail("mpv refused the file");
        return true;
    }

    Result Step(int targetWidth, int targetHeight, std::vector<uint8_t>& rgba, int& width, int& height) override {
        Result r;
        while (mpv_) {
            mpv_event* e = Mpv()->wait_event(mpv_, 0);
            if (e->event_id == MPV_EVENT_NONE) break;
            if (e->event_id == MPV_EVENT_LOG_MESSAGE) {
                auto* m = static_cast<mpv_event_log_message*>(e->data);
                std::string text = m->text ? m->text : "";
                while (!text.empty() && text.back() == '\n') text.pop_back();
                Log::Warning("video: mpv: " + text);
            } else if (e->event_id == MPV_EVENT_VIDEO_RECONFIG) {
                int64_t w = 0, h = 0;
                Mpv()->get_property(mpv_, "dwidth", MPV_FORMAT_INT64, &w);
                Mpv()->get_property(mpv_, "dheight", MPV_FORMAT_INT64, &h);
                videoWidth_ = static_cast<int>(w);
                videoHeight_ = static_cast<int>(h);
            } else if (e->event_id == MPV_EVENT_END_FILE) {
                auto* end = static_cast<mpv_event_end_file*>(e->data);
                if (end->reason == MPV_END_FILE_REASON_ERROR) {
                    Log::Error(std::string("video: cannot play: ") + Mpv()->error_string(end->error));
                    r.failed = true;
                } else if (end->reason == MPV_END_FILE_REASON_EOF) {
                    r.ended = true;
                }
            }
        }
        if (!render_ || !dirty_.exchange(false)) return r;
        if (!(Mpv()->render_context_update(render_) & MPV_RENDER_UPDATE_FRAME)) return r;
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
        if (Mpv()->render_context_render(render_, params) < 0) return r;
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
    if (!AcquireMpv()) return nullptr;
    auto d = std::make_unique<MpvDecoder>();
    if (!d->Init(file, loop)) return nullptr;
    return d;
}

}  // namespace engine
