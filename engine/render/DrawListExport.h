#pragma once
// One frame of the GL backend as plain data: every clear and draw with the
// programs, uniforms, textures, vertex data and state it used, as the GL
// context held them at that moment. Benchmarks replay it with bare OpenGL
// calls to see what the engine's own bookkeeping costs on top:
//
//   auto frame = std::make_shared<DrawListExport>();
//   render->CaptureNextFrame(frame);   // filled during the next Render step
//   engine.RunFrame();
//   frame->Save("frame.qrdl");         // DrawListExport::Load reads it back
//
// Capturing reads buffers and textures back from the GPU, so the captured
// frame itself is slow; the frames around it are untouched. Main thread
// only; the null backend captures nothing (`complete` stays false).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DrawListExport {
    struct Program {
        std::string vertex, fragment;
    };
    struct Buffer {
        std::vector<uint8_t> bytes;
        bool streamed = false;  // the engine uploads it again every frame
    };
    // A texture with its pixels, or the attachment of a render target
    // (`target` >= 0), drawn into earlier in the frame.
    struct Texture {
        int32_t width = 0, height = 0;
        uint32_t internalFormat = 0;
        int32_t target = -1;
        bool mipmapped = false;
        std::array<int32_t, 7> params{};  // min, mag, wrap s, wrap t, compare mode, compare func, max level
        std::vector<uint8_t> rgba;        // width x height x 4; empty for targets
    };
    struct Sampler {
        std::array<int32_t, 4> params{};  // min, mag, wrap s, wrap t
    };
    // A framebuffer: its colour and depth attachments (texture indices, or
    // -1 for a depth renderbuffer / none).
    struct Target {
        int32_t width = 0, height = 0;
        int32_t colorTexture = -1, depthTexture = -1;
        bool colorAttached = false, depthRenderbuffer = false;
    };
    struct Uniform {
        std::string name;
        uint32_t type = 0;
        int32_t count = 1;
        std::vector<float> f;
        std::vector<int32_t> i;
    };
    struct Attrib {
        bool enabled = false;
        int32_t buffer = -1, size = 4;
        uint32_t type = 0;
        bool normalized = false;
        int32_t stride = 0;
        uint64_t offset = 0;
        uint32_t divisor = 0;
        std::array<float, 4> current{0, 0, 0, 1};
    };
    struct State {
        bool blend = false, depthTest = false, depthMask = true, cull = false, scissor = false, polygonOffset = false;
        std::array<int32_t, 4> blendFunc{};  // src rgb, dst rgb, src alpha, dst alpha
        int32_t depthFunc = 0, cullFace = 0, frontFace = 0;
        float offsetFactor = 0, offsetUnits = 0;
        std::array<int32_t, 4> viewport{}, scissorBox{};
        std::array<bool, 4> colorMask{true, true, true, true};
        bool operator==(const State&) const = default;
    };
    struct Command {
        bool clear = false;
        int32_t target = -1;  // -1: the window
        State state;
        // Clears:
        uint32_t clearMask = 0;
        std::array<float, 4> clearColor{};
        // Draws:
        int32_t program = -1;
        std::vector<Uniform> uniforms;
        std::array<int32_t, 5> textures{-1, -1, -1, -1, -1};  // units 0..4
        std::array<int32_t, 5> samplers{-1, -1, -1, -1, -1};
        std::array<Attrib, 8> attribs;
        int32_t elementBuffer = -1;
        uint32_t mode = 0, indexType = 0;
        int32_t first = 0, count = 0, instances = 1;
        uint64_t indexOffset = 0;
        bool indexed = false;
    };

    int32_t width = 0, height = 0;  // the window's drawable size
    bool complete = false;          // a whole frame was captured
    std::vector<Program> programs;
    std::vector<Buffer> buffers;
    std::vector<Texture> textures;
    std::vector<Sampler> samplers;
    std::vector<Target> targets;
    std::vector<Command> commands;

    int DrawCount() const;
    // A binary file of this machine's byte order; false when it cannot be
    // written.
    bool Save(const std::string& path) const;
    // nullopt when the file is missing, damaged or of another version.
    static std::optional<DrawListExport> Load(const std::string& path);
};

}  // namespace engine
