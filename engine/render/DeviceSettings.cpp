// Device information and the screen's size.
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SystemInfo.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <thread>
#include <sys/utsname.h>
#include <unistd.h>

namespace engine {

namespace {

// These values are reported until SetGraphics replaces all three together.
struct Graphics {
    std::string name = "Null Device";
    int shaderLevel = 30;
    int memoryMB = 0;
};
Graphics& G() {
    static Graphics g;
    return g;
}
// Empty means the measured values are used; when set, it replaces the whole DeviceInfo, graphics
// fields included.
std::optional<DeviceInfo>& OverrideInfo() {
    static std::optional<DeviceInfo> o;
    return o;
}

struct ScreenState {
    int width = 1280, height = 720;
    float dpi = 96;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}

DeviceInfo Measure() {
    DeviceInfo d;
    // hardware_concurrency may return 0 when the count is unknown, so at least one processor is
    // reported.
    d.processorCount = std::max(1u, std::thread::hardware_concurrency());
    long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 on failure, which gives 0 MB here. The product is widened to long long
    // before the division: 4194304 pages of 4096 bytes give 16384 MB.
    d.systemMemoryMB = pages > 0 && page > 0 ? static_cast<int>(static_cast<long long>(pages) * page / (1024 * 1024)) : 0;
    d.graphicsMemoryMB = G().memoryMB;
    d.graphicsDeviceName = G().name;
    d.graphicsShaderLevel = G().shaderLevel;
    d.pixelFillrate = -1;
    d.supportsImageEffects = true;
#if defined(__ANDROID__)
    d.platform = RuntimePlatform::Android;
#elif defined(__APPLE__)
    d.platform = RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    d.platform = RuntimePlatform::WindowsPlayer;
#else
    d.platform = RuntimePlatform::LinuxPlayer;
#endif
    utsname u{};
    // If uname fails, both strings keep their DeviceInfo defaults.
    if (uname(&u) == 0) {
        d.operatingSystem = std::string(u.sysname) + " " + u.release;
        d.deviceModel = u.machine;
    }
    return d;
}
}  // namespace

DeviceInfo SystemInfo::Current() {
    if (OverrideInfo()) return *OverrideInfo();
    // Measured once, on the first call without an override. The graphics fields are copied again
    // below because SetGraphics may run after that.
    static DeviceInfo measured = Measure();
    DeviceInfo d = measured;
    d.graphicsDeviceName = G().name;
    d.graphicsShaderLevel = G().shaderLevel;
    d.graphicsMemoryMB = G().memoryMB;
    return d;
}

bool SystemInfo::IsSoftwareRasteriser(const std::string& rendererName) {
    std::string name = rendererName;
    // The cast matters: std::tolower is undefined for negative char values. Lower-casing lets the
    // names below match in any case and anywhere in the string.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

// Each of these getters goes through Current(), so an override reaches them all. Each call also
// builds a full DeviceInfo copy; call Current() once when several values are needed.
int SystemInfo::ProcessorCount() { return Current().processorCount; }
int SystemInfo::SystemMemorySize() { return Current().systemMemoryMB; }
int SystemInfo::GraphicsMemorySize() { return Current().graphicsMemoryMB; }
std::string SystemInfo::GraphicsDeviceName() { return Current().graphicsDeviceName; }
int SystemInfo::GraphicsShaderLevel() { return Current().graphicsShaderLevel; }
int SystemInfo::GraphicsPixelFillrate() { return Current().pixelFillrate; }
bool SystemInfo::SupportsImageEffects() { return Current().supportsImageEffects; }
RuntimePlatform SystemInfo::Platform() { return Current().platform; }
std::string SystemInfo::OperatingSystem() { return Current().operatingSystem; }
std::string SystemInfo::DeviceModel() { return Current().deviceModel; }
// While an override is set the new values are stored but stay hidden until ClearOverride.
void SystemInfo::SetGraphics(const std::string& name, int level, int mem) { G() = {name, level, mem}; }
void SystemInfo::Override(const DeviceInfo& info) { OverrideInfo() = info; }
void SystemInfo::ClearOverride() { OverrideInfo().reset(); }

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
float Screen::Dpi() { return S().dpi; }
// Without a render system this reports false, and SetFullScreen does nothing.
bool Screen::FullScreen() {
    RenderSystem* r = RenderSystem::Current();
    return r && r->IsFullScreen();
}
void Screen::SetFullScreen(bool f) {
    if (RenderSystem* r = RenderSystem::Current()) r->SetFullScreen(f);
}
void Screen::SetSize(int w, int h, float dpi) {
    // Sizes are kept at 1 or more, so dividing by them is defined, and a dpi of 0 or less becomes
    // 96. SetSize(0, 600, 0) stores 1 x 600 at 96 dpi.
    S() = {std::max(1, w), std::max(1, h), dpi > 0 ? dpi : 96.f};
    // Input gets the clamped size, so it must be set after S() to agree with Width() and Height().
    Input::SetScreenSize({static_cast<float>(S().width), static_cast<float>(S().height)});
}

}  // namespace engine
