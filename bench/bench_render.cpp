// Frames a second at 1280 x 720 on SDL's offscreen driver (Mesa llvmpipe;
// LP_NUM_THREADS sets its threads): the engine drawing N lit cubes
// (camera, sun, four shared materials) against a bare SDL + OpenGL loop
// drawing the same cube mesh N times with the same lighting, one instanced
// draw per colour, each in its own window. Each frame ends with glFinish
// so the software rasteriser's work is counted. The two run in
// alternating bursts (engine, bare, engine, ...) and each pair gives a
// ratio engine fps / bare fps; `ratio` is the median of the pairs, so a
// machine whose speed drifts during the run still compares like with
// like. The table at the end repeats the medians.
//
// A third loop replays the engine's own frame with bare calls
// (DrawListReplay.h: the same programs, buffers and state, without the
// engine's bookkeeping). `replay_ratio` (engine / replay) is the cost of the
// engine's CPU side alone; `shader_ratio` (replay / bare) what the engine's
// programs and state cost the rasteriser over the bare loop's.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawListExport.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

#include "DrawListReplay.h"
#include "ThreadCpu.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

using namespace engine;
using bench_cpu::ThreadCpuSeconds;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720;
const Color kColours[4] = {{0.8f, 0.3f, 0.3f}, {0.3f, 0.8f, 0.3f}, {0.3f, 0.4f, 0.9f}, {0.8f, 0.8f, 0.7f}};

struct Result {
    double engineFps = 0, bareFps = 0, ratio = 0, replayRatio = 0;
};
std::map<int, Result>& Results() {
    static std::map<int, Result> m;
    return m;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Cubes on a square grid in front of the camera, all inside the view.
std::vector<Vector3> Grid(int n) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    float spacing = 40.f / side;
    std::vector<Vector3> out;
    for (int i = 0; i < n; ++i)
        out.push_back({(i % side - side / 2.f) * spacing, 0, (i / side) * spacing});
    return out;
}

// The engine's side: a windowed render system and N cube objects.
struct EngineCubes {
    Engine engine;
    std::unique_ptr<RenderSystem> render;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    bool Open(int n) {
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        o.frameCap = 0;
        render = RenderSystem::CreateWindowed(o);
        if (!render) return false;
        window = SDL_GL_GetCurrentWindow();
        context = SDL_GL_GetCurrentContext();
        engine.AddSystem(render.get());
        auto* camObj = SceneObject::Create("Main Camera");
        camObj->GetTransform()->SetPosition({0, 25, -20});
        camObj->GetTransform()->LookAt({0, 0, 15});
        camObj->AddComponent<Camera>();
        auto* sun = SceneObject::Create("Sun");
        sun->GetTransform()->SetEulerAngles({50, 30, 0});
        auto* light = sun->AddComponent<Light>();
        light->lightType = LightType::Directional;
        std::shared_ptr<Material> mats[4];
        for (int i = 0; i < 4; ++i) {
            mats[i] = Material::Create("Diffuse");
            mats[i]->SetColor("_Color", kColours[i]);
        }
        auto cube = Mesh::Find("Cube");
        auto grid = Grid(n);
        for (int i = 0; i < n; ++i) {
            auto* o2 = SceneObject::Create("Cube");
            o2->GetTransform()->SetPosition(grid[i]);
            o2->AddComponent<MeshFilter>()->mesh = cube;
            o2->AddComponent<MeshRenderer>()->SetSharedMaterial(mats[i % 4]);
        }
        engine.RunFrames(2);  // uploads
        return true;
    }
    void Frame() {
        engine.RunFrame();
        render->Present();
        glFinish();
    }
    ~EngineCubes() {
        if (!render) return;
        // The bare side goes first and leaves no context current.
        SDL_GL_MakeCurrent(window, context);
        engine.RemoveSystem(render.get());
    }
};

const char* kBareVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
out vec3 vNormal;
void main() {
    vNormal = mat3(aModel) * aNormal;
    gl_Position = uViewProj * aModel * vec4(aPos, 1.0);
})";
const char* kBareFs = R"(#version 330 core
in vec3 vNormal;
uniform vec3 uColor;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
    float nd = max(dot(normalize(vNormal), uLightDir), 0.0);
    fragColor = vec4(uColor * (vec3(0.3) + vec3(nd)), 1.0);
})";

GLuint CompileBare() {
    auto sh = [](GLenum t, const char* src) {
        GLuint s = glCreateShader(t);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    GLuint v = sh(GL_VERTEX_SHADER, kBareVs), f = sh(GL_FRAGMENT_SHADER, kBareFs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

// The bare side: its own window and context, the cube mesh once, the
// matrices grouped by colour as the engine's batches are.
struct BareCubes {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint prog = 0, vao = 0, vbo = 0, ibo = 0, inst = 0;
    GLsizei indexCount = 0;
    std::vector<Matrix4x4> models;
    int counts[4] = {0, 0, 0, 0};
    Matrix4x4 vp;
    Vector3 light;

    bool Open(int n) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context) return false;
        SDL_GL_SetSwapInterval(0);
        prog = CompileBare();
        auto cube = Mesh::Find("Cube");
        std::vector<float> verts;
        for (size_t i = 0; i < cube->vertices.size(); ++i)
            verts.insert(verts.end(), {cube->vertices[i].x, cube->vertices[i].y, cube->vertices[i].z, cube->normals[i].x,
                                       cube->normals[i].y, cube->normals[i].z});
        const auto& idx = cube->submeshes[0];
        indexCount = static_cast<GLsizei>(idx.size());
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, verts.size() * 4, verts.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * 4, idx.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &inst);
        auto grid = Grid(n);
        for (int c = 0; c < 4; ++c)
            for (int i = c; i < n; i += 4) {
                models.push_back(Matrix4x4::Translate(grid[i]));
                ++counts[c];
            }
        Matrix4x4 view =
            Matrix4x4::TRS({0, 25, -20}, Quaternion::LookRotation(Vector3{0, 0, 15} - Vector3{0, 25, -20}), Vector3::One()).Inverse();
        vp = Matrix4x4::Perspective(60, static_cast<float>(kWidth) / kHeight, 0.3f, 1000) * view;
        light = -(Quaternion::Euler(50, 30, 0) * Vector3::Forward());
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        return true;
    }
    void Frame() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.19f, 0.3f, 0.47f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(prog);
        glUniformMatrix4fv(glGetUniformLocation(prog, "uViewProj"), 1, GL_FALSE, vp.Data());
        glUniform3f(glGetUniformLocation(prog, "uLightDir"), light.x, light.y, light.z);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, inst);
        glBufferData(GL_ARRAY_BUFFER, models.size() * sizeof(Matrix4x4), models.data(), GL_STREAM_DRAW);
        size_t first = 0;
        for (int c = 0; c < 4; ++c) {
            for (int k = 0; k < 4; ++k) {
                glEnableVertexAttribArray(4 + k);
                glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                                      reinterpret_cast<void*>(first * sizeof(Matrix4x4) + 16 * k));
                glVertexAttribDivisor(4 + k, 1);
            }
            glUniform3f(glGetUniformLocation(prog, "uColor"), kColours[c].r, kColours[c].g, kColours[c].b);
            glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, counts[c]);
            first += counts[c];
        }
        SDL_GL_SwapWindow(window);
        glFinish();
    }
    ~BareCubes() {
        if (!context) return;
        SDL_GL_MakeCurrent(window, context);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteBuffers(1, &inst);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(prog);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Frames a second of `frame` over `seconds`; `cpuMs` gets this thread's
// CPU time a frame (the API calls, the driver's vertex work and, for the
// engine, its own bookkeeping; the rasteriser's threads are not in it).
template <class Fn>
double Burst(double seconds, Fn frame, std::vector<double>& cpuMs) {
    const auto start = Clock::now();
    const double cpu0 = ThreadCpuSeconds();
    int frames = 0;
    double elapsed = 0;
    while ((elapsed = std::chrono::duration<double>(Clock::now() - start).count()) < seconds) {
        frame();
        ++frames;
    }
    cpuMs.push_back((ThreadCpuSeconds() - cpu0) * 1e3 / std::max(frames, 1));
    return frames / std::max(elapsed, 1e-9);
}

// BM_LitCubes/N: `pairs` pairs of half-second bursts; the reported time
// is the engine's median frame.
void BM_LitCubes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int pairs = 7;
    const double burst = 0.5;
    Log::SetConsoleEnabled(false);
    EngineCubes eng;
    if (!eng.Open(n)) return state.SkipWithError("no OpenGL window");
    BareCubes bare;
    if (!bare.Open(n)) return state.SkipWithError("no bare OpenGL window");
    for (int i = 0; i < 5; ++i) bare.Frame();
    SDL_GL_MakeCurrent(eng.window, eng.context);
    for (int i = 0; i < 5; ++i) eng.Frame();
    auto frame = std::make_shared<DrawListExport>();
    eng.render->CaptureNextFrame(frame);
    eng.Frame();
    bench_replay::DrawListReplay replay;
    std::string error;
    if (!frame->complete || !replay.Open(*frame, error)) return state.SkipWithError(("no replay: " + error).c_str());
    SDL_Window* replayWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext replayContext = SDL_GL_GetCurrentContext();
    for (int i = 0; i < 5; ++i) replay.Frame();
    SDL_GL_MakeCurrent(eng.window, eng.context);
    std::vector<double> engineFps, bareFps, ratios, engineCpu, bareCpu, replayCpu, replayRatios, shaderRatios;
    for (auto _ : state) {
        for (int p = 0; p < pairs; ++p) {
            SDL_GL_MakeCurrent(eng.window, eng.context);
            const double e = Burst(burst, [&] { eng.Frame(); }, engineCpu);
            SDL_GL_MakeCurrent(bare.window, bare.context);
            const double b = Burst(burst, [&] { bare.Frame(); }, bareCpu);
            SDL_GL_MakeCurrent(replayWindow, replayContext);
            const double r = Burst(burst, [&] { replay.Frame(); }, replayCpu);
            engineFps.push_back(e);
            bareFps.push_back(b);
            ratios.push_back(b > 0 ? e / b : 0);
            replayRatios.push_back(r > 0 ? e / r : 0);
            shaderRatios.push_back(b > 0 ? r / b : 0);
        }
        state.SetIterationTime(1.0 / std::max(Median(engineFps), 1e-9));
    }
    SDL_GL_MakeCurrent(eng.window, eng.context);
    Result& r = Results()[n];
    r = {Median(engineFps), Median(bareFps), Median(ratios), Median(replayRatios)};
    state.counters["engine_fps"] = r.engineFps;
    state.counters["bare_fps"] = r.bareFps;
    state.counters["ratio"] = r.ratio;
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["engine_cpu_ms"] = Median(engineCpu);
    state.counters["bare_cpu_ms"] = Median(bareCpu);
    state.counters["replay_cpu_ms"] = Median(replayCpu);
    state.counters["replay_ratio"] = Median(replayRatios);
    state.counters["shader_ratio"] = Median(shaderRatios);
    state.counters["drawCalls"] = eng.render->Stats().drawCalls;
    // The replay goes first, with its own context current.
    SDL_GL_MakeCurrent(replayWindow, replayContext);
}

BENCHMARK(BM_LitCubes)->Arg(100)->Arg(1000)->Arg(5000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%8s %12s %12s %8s %14s\n", "cubes", "engine fps", "bare fps", "ratio", "replay ratio");
    for (auto& [n, r] : Results())
        std::printf("%8d %12.1f %12.1f %8.2f %14.2f\n", n, r.engineFps, r.bareFps, r.ratio, r.replayRatio);
    return 0;
}
