#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoFrame.h"

#include <dlfcn.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <mpv/client.h>
#include <mpv/render.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>
#include <type_traits>

namespace engine {
namespace {

// libmpv and the two hundred libraries behind it are loaded with the first
// video: a run that plays none (every headless run) never maps them, and
// the boot does not wait for their relocation. When the last decoder is
// gone they are unloaded again (about 50 MB of a windowed game's resident
// size), but only once every thread that appeared since the load has
// ended: code still running on a thread of the unloaded tree would crash
// the game. mpv's own scripts, which run on detached threads that outlive
// mpv_terminate_destroy, are never started.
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
    std::set<long> threadsBeforeLoad;  // the process's threads when it was loaded
};
MpvLibrary& Library() {
    static MpvLibrary lib;
    return lib;
}
const MpvApi* Mpv() { return &Library().api; }

// The ids of the process's threads; empty when they cannot be listed.
std::set<long> ThreadIds() {
    std::set<long> ids;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        char* end = nullptr;
        const std::string name = entry.path().filename().string();
        long id = std::strtol(name.c_str(), &end, 10);
        if (end && *end == '\0') ids.insert(id);
    }
    return ids;
}

// Whether every thread started since `before` was taken has ended (waits
// up to `patience` for them).
bool NoThreadsSince(const std::set<long>& before, std::chrono::milliseconds patience) {
    if (before.empty()) return false;
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        std::set<long> now = ThreadIds();
        if (now.empty()) return false;
        bool newOne = false;
        for (long id : now) newOne = newOne || !before.count(id);
        if (!newOne) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Loads libmpv (once); false (an error line) when it cannot be.
bool AcquireMpv() {
    MpvLibrary& lib = Library();
    if (lib.handle) {
        ++lib.users;
        return true;
    }
    std::set<long> before = ThreadIds();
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
    lib.threadsBeforeLoad = std::move(before);
    return true;
}

// After the last decoder's mpv_terminate_destroy: unloads the library when
// no thread of it can still be running, else keeps it (it is reused by the
// next video).
void ReleaseMpv() {
    MpvLibrary& lib = Library();
    if (lib.users > 0) --lib.users;
    if (lib.users > 0 || !lib.handle) return;
    if (NoThreadsSince(lib.threadsBeforeLoad, std::chrono::milliseconds(100))) {
        dlclose(lib.handle);
        lib.handle = nullptr;
        lib.api = MpvApi{};
        lib.threadsBeforeLoad.clear();
    } else {
        Log::Info("video: libmpv stays loaded (threads started with it are still running)");
    }
#ifdef __GLIBC__
    // mpv's threads freed their frames into malloc arenas of their own,
    // which keep the pages; hand them back to the system.
    malloc_trim(0);
#endif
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
        // The decoder's default is a thread per core, each holding frames of
        // its own (40 MB for the start-up clip on a 16-core machine, 16 MB on
        // two threads); the app package's clips play in real time on one.
        Mpv()->set_option_string(mpv_, "vd-lavc-threads", "1");
        // No scripts (their threads outlive the player), no configuration
        // or key bindings of the user's own mpv.
        Mpv()->set_option_string(mpv_, "load-scripts", "no");
        Mpv()->set_option_string(mpv_, "ytdl", "no");
        Mpv()->set_option_string(mpv_, "osc", "no");
        Mpv()->set_option_string(mpv_, "load-stats-overlay", "no");
        Mpv()->set_option_string(mpv_, "load-osd-console", "no");
        Mpv()->set_option_string(mpv_, "load-auto-profiles", "no");
        Mpv()->set_option_string(mpv_, "config", "no");
        Mpv()->set_option_string(mpv_, "input-default-bindings", "no");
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
