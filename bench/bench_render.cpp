// Frames a second at 1280 x 720 on SDL's offscreen driver (Mesa llvmpipe):
// the engine drawing N lit cubes (camera, sun, four shared materials)
// against a bare SDL + OpenGL loop drawing the same cube mesh N times with
// the same lighting, one instanced draw per colour. Each frame ends with
// glFinish so the software rasteriser's work is counted. The ratio table
// at the end takes the best run of each (use --benchmark_repetitions=N on
// a busy machine).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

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

namespace {

constexpr int kWidth = 1280, kHeight = 720;
const Color kColours[4] = {{0.8f, 0.3f, 0.3f}, {0.3f, 0.8f, 0.3f}, {0.3f, 0.4f, 0.9f}, {0.8f, 0.8f, 0.7f}};

std::map<int, double>& EngineFps() { static std::map<int, double> m; return m; }
std::map<int, double>& BareFps() { static std::map<int, double> m; return m; }

// Cubes on a square grid in front of the camera, all inside the view.
std::vector<Vector3> Grid(int n) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    float spacing = 40.f / side;
    std::vector<Vector3> out;
    for (int i = 0; i < n; ++i)
        out.push_back({(i % side - side / 2.f) * spacing, 0, (i / side) * spacing});
    return out;
}

template <class Fn>
double TimedLoop(benchmark::State& state, Fn frame) {
    auto start = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double fps = secs > 0 ? frames / secs : 0;
    state.counters["fps"] = fps;
    return fps;
}

void BM_EngineLitCubes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log::SetConsoleEnabled(false);
    Engine engine;
    WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.vsync = false;
    o.frameCap = 0;
    auto render = RenderSystem::CreateWindowed(o);
    if (!render) {
        state.SkipWithError("no OpenGL window");
        return;
    }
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
    // Best of the repetitions: other work on the machine only slows a run.
    double& best = EngineFps()[n];
    best = std::max(best, TimedLoop(state, [&] {
        engine.RunFrame();
        render->Present();
        glFinish();
    }));
    state.counters["drawCalls"] = render->Stats().drawCalls;
    engine.RemoveSystem(render.get());
}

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

void BM_BareLitCubes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* win = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
    if (!ctx) {
        state.SkipWithError("no OpenGL window");
        return;
    }
    SDL_GL_SetSwapInterval(0);
    GLuint prog = CompileBare();
    auto cube = Mesh::Find("Cube");
    std::vector<float> verts;
    for (size_t i = 0; i < cube->vertices.size(); ++i)
        verts.insert(verts.end(), {cube->vertices[i].x, cube->vertices[i].y, cube->vertices[i].z, cube->normals[i].x,
                                   cube->normals[i].y, cube->normals[i].z});
    const auto& idx = cube->submeshes[0];
    GLuint vao, vbo, ibo, inst;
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
    // Matrices grouped by colour, as the engine's batches are.
    std::vector<Matrix4x4> models;
    int counts[4] = {0, 0, 0, 0};
    for (int c = 0; c < 4; ++c)
        for (int i = c; i < n; i += 4) {
            models.push_back(Matrix4x4::Translate(grid[i]));
            ++counts[c];
        }
    Matrix4x4 view = Matrix4x4::TRS({0, 25, -20}, Quaternion::LookRotation(Vector3{0, 0, 15} - Vector3{0, 25, -20}), Vector3::One()).Inverse();
    Matrix4x4 vp = Matrix4x4::Perspective(60, static_cast<float>(kWidth) / kHeight, 0.3f, 1000) * view;
    Vector3 l = -(Quaternion::Euler(50, 30, 0) * Vector3::Forward());
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    double& best = BareFps()[n];
    best = std::max(best, TimedLoop(state, [&] {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.19f, 0.3f, 0.47f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(prog);
        glUniformMatrix4fv(glGetUniformLocation(prog, "uViewProj"), 1, GL_FALSE, vp.Data());
        glUniform3f(glGetUniformLocation(prog, "uLightDir"), l.x, l.y, l.z);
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
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr, counts[c]);
            first += counts[c];
        }
        SDL_GL_SwapWindow(win);
        glFinish();
    }));
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteBuffers(1, &inst);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(prog);
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(BM_EngineLitCubes)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareLitCubes)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%8s %12s %12s %8s\n", "cubes", "engine fps", "bare fps", "ratio");
    for (auto& [n, fps] : EngineFps()) {
        double bare = BareFps().count(n) ? BareFps()[n] : 0;
        std::printf("%8d %12.1f %12.1f %8.2f\n", n, fps, bare, bare > 0 ? fps / bare : 0.0);
    }
    return 0;
}
