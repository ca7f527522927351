#pragma once
// What the game may ask about the machine. Values come from the system and
// the active render backend; tests may override them as a whole.
//   pixel fill rate    megapixels a second; -1 (unknown) on every device here
//   shader level       40 for the OpenGL 3.3 backend, 30 for the null one
//   graphics name      GL_RENDERER ("llvmpipe (LLVM 15.0.6, 256 bits)"), "Null Device"
#include <optional>
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

struct DeviceInfo {
    int processorCount = 1;
    int systemMemoryMB = 0;
    int graphicsMemoryMB = 0;
    std::string graphicsDeviceName;
    int graphicsShaderLevel = 0;
    int pixelFillrate = -1;
    bool supportsImageEffects = true;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string operatingSystem;
    std::string deviceModel;
};

class SystemInfo {
public:
    static int ProcessorCount();
    static int SystemMemorySize();    // MB
    static int GraphicsMemorySize();  // MB, 0 when unknown
    static std::string GraphicsDeviceName();
    static int GraphicsShaderLevel();
    static int GraphicsPixelFillrate();
    static bool SupportsImageEffects();
    static RuntimePlatform Platform();
    static std::string OperatingSystem();
    static std::string DeviceModel();
    static DeviceInfo Current();

    // Set by the render backend when it starts.
    static void SetGraphics(const std::string& deviceName, int shaderLevel, int memoryMB);
    static void Override(const DeviceInfo& info);
    static void ClearOverride();

    // Whether a GL_RENDERER name is one of Mesa's CPU rasterisers (llvmpipe,
    // softpipe, swrast): they draw a frame on the CPU from triangles binned
    // in main memory, so a frame left in flight costs memory, not GPU time.
    static bool IsSoftwareRasteriser(const std::string& rendererName);
};

}  // namespace engine
