// The OpenGL 3.3 core backend. Engine space is left-handed with clockwise
// front faces; clip space keeps x right, y up and z into the screen, so the
// only conversion at this edge is glFrontFace(GL_CW). Draws are sorted by
// queue, program, material and mesh, and runs of the same material and
// mesh go out as one instanced draw.
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GlCapture.h"
#include "engine/render/GlPrograms.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/core/QualitySettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlWindow.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/SystemInfo.h"
#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <unordered_map>

namespace engine {

namespace {

using gl::ProgramKey;

// The vertex layout shared by scene meshes, the blit quad and debug lines, so one SetVertexAttribs
// serves them all. The overlay has its own layout, Vertex2D.
struct GpuVertex {
    float pos[3];
    float nrm[3];
    float uv[2];
    uint8_t col[4];
};
// Three floats, three floats, two floats and four bytes make 12 + 12 + 8 + 4 = 36, so there is no
// padding. A new field has to change this number and get its own attribute in SetVertexAttribs.
static_assert(sizeof(GpuVertex) == 36);

// A sampler object bound to a unit overrides the filter and wrap settings stored in the texture.
// That lets the same texture repeat in the scene and clamp in a blit without touching its own
// parameters.
GLuint MakeSampler(GLint minFilter, GLint magFilter, GLint wrap) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    return sampler;
}

// The GPU copy of one Mesh, held in meshes_ under the mesh's id. The weak source keeps the mesh
// from being held alive by its copy: CollectGarbage deletes the GL objects once it has expired,
// and Upload refills them when the version differs.
struct GpuMesh {
    std::weak_ptr<Mesh> source;
    uint64_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Capacities, not the bytes in use: the buffers grow when a mesh needs more and keep their
    // size when it shrinks.
    size_t vboBytes = 0, iboBytes = 0;
    // Both numbers count indices, not bytes, so draws multiply the first by sizeof(uint32_t) to
    // get the buffer offset.
    std::vector<std::pair<uint32_t, uint32_t>> subs;  // first index, count
    uint32_t id = 0;
    bool colors = false;  // vertex colours of its own
};

// The GPU copy of one Texture2D, held in textures_ under its handle id. It is current while both
// the version and the texture limit match the values of its last upload; a change of the quality
// setting alone therefore forces a new upload.
struct GpuTexture {
    std::weak_ptr<Texture2D> source;
    uint32_t version = 0;
    int limit = -1;
    GLuint id = 0;
    uint64_t uploadedAt = 0;  // frame of the last upload
};

// A texture drawn unchanged for this many frames gives up its CPU copy
// (pictures that change all the time, like a video's, keep theirs).
constexpr uint64_t kReleaseCpuCopyAfterFrames = 120;

// The GL objects behind one RenderTexture: a framebuffer with a colour texture that blits can
// sample and a depth renderbuffer that is not sampled. The size is the one last allocated, which
// TargetFor compares to notice a resize.
struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
};

// A linked scene program and its uniform locations. A uniform the linker dropped has location -1,
// which glUniform calls ignore, so the setters below can write the whole set to each variant
// without asking what it uses.
struct Program {
    GLuint id = 0;
    // The frameStamp_ for which this program last received its frame uniforms. It starts at 0
    // while the backend's counter starts at 1, so a new program gets them on first use.
    uint64_t frameStamp = 0;
    GLint uView, uViewProj, uViewPos, uLightDir, uLightColor, uAmbient, uPointPos, uPointColor, uPointCount, uPixelLights,
        uFogMode, uFogColor, uFogParams, uShadowMap, uShadowMatrix, uShadowStrength, uShadowBias, uColor,
        uColor2, uST[4], uTex[4], uHasTex, uP0, uP1, uTime;
};

// One sub-mesh of one visible renderer, as DrawCamera queues it. The full key travels with its
// hash because GetProgram needs the key to generate sources the first time; whoever changes the
// key must recompute the hash, since sorting and batching look at the hash alone.
struct DrawItem {
    int queue;
    uint32_t programHash;
    ProgramKey key;
    const Material* material;
    GpuMesh* mesh;
    uint32_t sub;
    bool mirrored;
    float distance;
    uint32_t model;  // index into the frame's drawables
    uint32_t materialId;
};

// A renderer as this frame draws it, gathered once at the frame's first
// camera (again only if a renderer starts or stops drawing in between, as a
// camera's post-render hook may make one do): every camera and the shadow
// pass read these instead of asking each renderer again.
struct Drawable {
    Renderer* renderer;
    // Points into meshes_, an unordered_map, whose elements stay in place when others are added.
    // CollectGarbage is what erases them, after which the list is gathered anew before the next
    // frame's draws.
    GpuMesh* mesh;  // nullptr: nothing to draw (for this camera)
    Matrix4x4 model;
    Bounds bounds;  // world space
    uint32_t layerBit;
    bool mirrored;
    bool facesCamera;  // mesh asked again for each camera
};


// The box around `b` turned by `w`: the centre moved, the extents the sum
// of the absolute axes. Written out: it runs for every renderer, every
// frame (m[column][row]).
Bounds TransformBounds(const Bounds& b, const Matrix4x4& w) {
    const Vector3 c = b.center, e = b.extents;
    const auto& m = w.m;
    Bounds out;
    out.center = {m[0][0] * c.x + m[1][0] * c.y + m[2][0] * c.z + m[3][0], m[0][1] * c.x + m[1][1] * c.y + m[2][1] * c.z + m[3][1],
                  m[0][2] * c.x + m[1][2] * c.y + m[2][2] * c.z + m[3][2]};
    // Absolute values keep the new box large enough for any turn. A quarter turn about z has m[0]
    // = (0, 1, 0) and m[1] = (-1, 0, 0), so extents (2, 1, 1) give x = 0 * 2 + 1 * 1 = 1 and y = 1
    // * 2 + 0 * 1 = 2: the box lies on its side. Without them the -1 would give a negative extent.
    out.extents = {std::fabs(m[0][0]) * e.x + std::fabs(m[1][0]) * e.y + std::fabs(m[2][0]) * e.z,
                   std::fabs(m[0][1]) * e.x + std::fabs(m[1][1]) * e.y + std::fabs(m[2][1]) * e.z,
                   std::fabs(m[0][2]) * e.x + std::fabs(m[1][2]) * e.y + std::fabs(m[2][2]) * e.z};
    return out;
}

// A draw item's place in the frame as three words compared in turn:
// queue (and, in the transparent queues, distance, far first), then
// program and material, then mesh, sub-mesh and winding.
struct SortKey {
    uint64_t a, b, c;
    bool operator==(const SortKey&) const = default;
    // Later words count only when the earlier ones tie, which gives the strict ordering std::sort
    // requires.
    bool operator<(const SortKey& o) const { return a != o.a ? a < o.a : b != o.b ? b < o.b : c < o.c; }
};

// Turns a float into an unsigned number that sorts the same way. Positive values get the top bit
// set, negative ones are inverted whole, because their raw bits grow as the value falls. So -2,
// -1, 1 and 2 become 0x3FFFFFFF, 0x407FFFFF, 0xBF800000 and 0xC0000000, in rising order.
uint32_t OrderedBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return (u & 0x80000000u) ? ~u : u | 0x80000000u;
}

SortKey KeyOf(const DrawItem& d) {
    // Flipping the sign bit lets a signed queue be compared as unsigned: -1 becomes 0x7FFFFFFF and
    // 0 becomes 0x80000000, so negative queues still come first.
    const uint32_t queue = static_cast<uint32_t>(d.queue) ^ 0x80000000u;
    // The complement reverses the order so that far items get the smaller key: distance 10 gives
    // 0x3EDFFFFF and distance 5 gives 0x3F5FFFFF. Blending needs that order. Opaque items put 0
    // here, so distance does not split their batches; OrderOpaqueNearFirst deals with it later.
    const uint32_t far = d.queue >= kQueueFirstTransparent ? ~OrderedBits(d.distance) : 0u;
    // Each word packs two 32-bit numbers with the more important one on top. In the last, sub-mesh
    // 2 of a mirrored mesh gives 2 << 1 | 1 = 5 in the low half, beneath the mesh id.
    return {uint64_t{queue} << 32 | far, uint64_t{d.programHash} << 32 | d.materialId,
            uint64_t{d.mesh->id} << 32 | uint64_t{d.sub} << 1 | (d.mirrored ? 1u : 0u)};
}

// Items drawn by one instanced draw call.
bool SameDraw(const DrawItem& a, const DrawItem& b) {
    // Distance is left out on purpose: instances of one draw may lie at different depths. Callers
    // compare neighbours in draw order, so transparent items with something else sorted between
    // them stay separate draws and keep their blending order.
    return b.material == a.material && b.mesh == a.mesh && b.sub == a.sub && b.mirrored == a.mirrored &&
           b.programHash == a.programHash && b.queue == a.queue;
}

// Tests a box against six inward-facing planes. It may keep a box that lies just outside a corner
// of the frustum, which costs a needless draw, but it does not drop one that reaches inside.
bool Visible(const gl::Plane planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const gl::Plane& p = planes[i];
        // The box's half-width measured along the plane's normal. For the plane x >= -5 (normal x,
        // d = 5) and an extent of 2, a centre at -6 gives -6 + 5 + 2 = 1 and stays, while a centre
        // at -8 gives -1 and is culled.
        float r = b.extents.x * std::fabs(p.n.x) + b.extents.y * std::fabs(p.n.y) + b.extents.z * std::fabs(p.n.z);
        if (Vector3::Dot(p.n, b.center) + p.d + r < 0) return false;
    }
    return true;
}

// True when the matrix turns the space inside out, which reverses the winding of its triangles. A
// scale of (-1, 1, 1) gives x cross y = (0, 0, -1) and a dot product with z of -1. A flattened
// axis gives 0 and counts as not mirrored.
bool Mirrored(const Matrix4x4& m) {
    Vector3 x{m.m[0][0], m.m[0][1], m.m[0][2]}, y{m.m[1][0], m.m[1][1], m.m[1][2]}, z{m.m[2][0], m.m[2][1], m.m[2][2]};
    return Vector3::Dot(Vector3::Cross(x, y), z) < 0;
}

// Returns a shader the caller must delete, or 0 with the compiler's message in `log`. The failed
// shader is deleted here, so a caller has nothing to release in that case.
GLuint Compile(GLenum type, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const std::string& vs, const std::string& fs, const std::string& what) {
    std::string log;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, log);
    // With a broken vertex shader the fragment shader is not tried, so `log` still holds the
    // message that explains the failure.
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, log) : 0;
    if (!v || !f) {
        Log::Error("GL program " + what + " does not compile: " + log);
        // Only the vertex shader can be left over at this point: a fragment shader that failed was
        // deleted by Compile.
        if (v) glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Shaders attached to a program are merely marked for deletion and go when the program does,
    // so nothing has to remember their names.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        Log::Error("GL program " + what + " does not link: " + buf);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The model matrix's four columns, one per instance. A mesh's vertex array
// has them enabled with their divisor from its creation (EnableInstanceAttribs);
// each draw only points them at its run of the instance buffer.
void EnableInstanceAttribs() {
    // Attributes 4 to 7 hold the matrix columns. The enable flags and the divisor are stored in
    // the bound vertex array, so this has to run while the mesh's own array is bound. A divisor of
    // 1 moves to the next matrix per instance rather than per vertex.
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribDivisor(4 + i, 1);
    }
}

void SetInstanceAttribs(GLuint instanceVbo, size_t byteOffset) {
    // The pointers record the buffer bound at this moment and go into the bound vertex array, so
    // bind the mesh's array first. OpenGL 3.3 has no base-instance draw, which is why a run starts
    // by moving the pointers: with 64-byte matrices, a run at instance 2 reads its first column at
    // byte 128 and its second at 144.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                              reinterpret_cast<const void*>(byteOffset + sizeof(float) * 4 * i));
}

// What the scene pass last bound to texture units 0-3, so a material that
// shares a texture with the one before binds nothing. Forgotten whenever
// other code may have bound textures (any pass but the scene's own loop).
struct TextureUnits {
    GLuint texture[4];
    GLuint sampler[4];
    int active;
    void Forget() {
        // ~0u matches none of the names compared with it, so the next material binds every unit
        // afresh; -1 does the same for the active unit.
        for (int i = 0; i < 4; ++i) texture[i] = sampler[i] = ~0u;
        active = -1;
    }
};

// The fixed-function state a batch needs, packed to compare with the last.
uint32_t StateBits(const Shader& s, bool mirrored) {
    // The blend mode takes the low four bits, so its values must stay below 16 or they would run
    // into the depth-write bit. Whatever ApplyState sets must also show up here, or a batch would
    // keep the state of the one before.
    return static_cast<uint32_t>(s.Blend()) | (s.ZWrite() ? 1u << 4 : 0) | (s.CullBack() ? 1u << 5 : 0) | (mirrored ? 1u << 6 : 0);
}

// Describes GpuVertex to the bound vertex array, reading from the buffer bound to GL_ARRAY_BUFFER
// when it is called; both must be bound beforehand. Colour bytes are normalised, so 255 reaches
// the shader as 1.0.
void SetVertexAttribs() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, nrm)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex), reinterpret_cast<const void*>(offsetof(GpuVertex, col)));
}

// Owns the window and the GL objects made for it. Init must succeed before anything else is
// called. A frame then runs from BeginFrame through cameras, lines, blits and overlay to Present.
// Objects for meshes, textures, targets and programs are made when first drawn, and GL state is
// set by each pass for itself instead of being assumed from the last one.
class GlBackend final : public RenderBackend, public TexturePixelSource {
public:
    bool Init(const WindowOptions& options, std::string& error);
    ~GlBackend() override;

    bool IsNull() const override { return false; }
    bool ReadBack(const Texture2D& texture, std::vector<uint8_t>& rgba) override;
    void PumpEvents() override { window_->PumpEvents(); }
    void Present() override;
    bool IsFullScreen() const override { return window_->IsFullScreen(); }
    void SetFullScreen(bool f) override { window_->SetFullScreen(f); }
    void SetVsync(bool on) override { window_->SetVsync(on); }
    bool VsyncActive() const override { return window_->VsyncActive(); }
    void SetFrameCap(int cap) override { window_->SetFrameCap(cap); }
    bool WindowSize(int& w, int& h) const override { return window_->WindowSize(w, h); }
    void BeginFrame(bool clearScreen) override;
    void DrawCamera(Camera& cam, RenderTexture* target, bool wholeTarget, RenderStats& stats) override;
    void DrawLines(Camera& cam, RenderTexture* target, bool wholeTarget, const std::vector<Vector3>& pairs,
                   const Material& mat, Color color) override;
    void Blit(RenderTexture* source, RenderTexture* dest, const Rect& destRect, Material* mat) override;
    void DrawOverlay(const DrawList2D& list) override;
    std::vector<uint8_t> ReadPixels(RenderTexture* target, int& width, int& height) override;
    void ReleaseRenderTexture(RenderTexture& rt) override;
    // The request waits here until BeginFrame turns it into a capture, so a request made in the
    // middle of a frame records the following frame from its start.
    void CaptureNextFrame(std::shared_ptr<DrawListExport> into) override { pendingCapture_ = std::move(into); }

private:
    // Links and remembers the sources (for frame captures).
    GLuint LinkProgram(const std::string& vs, const std::string& fs, const std::string& what) {
        GLuint id = Link(vs, fs, what);
        if (id) sources_[id] = {vs, fs};
        return id;
    }
    // Clears go through here so that a running capture records them in their place among the
    // draws.
    void Clear(GLbitfield mask) {
        if (capture_) capture_->Clear(mask);
        glClear(mask);
    }
    Program* GetProgram(const ProgramKey& key);
    ProgramKey KeyFor(const Material& m, bool fullscreen) const;
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    GLuint TextureFor(const Texture2D* tex);
    GpuTarget* TargetFor(RenderTexture* rt);
    // Binds the target and returns its size.
    void BindTarget(RenderTexture* rt, int& w, int& h);
    void SetViewport(RenderTexture* rt, const Rect& fraction, bool whole);
    void UploadInstances(const std::vector<Matrix4x4>& matrices);
    // The model matrices of items_ in draw order, written straight into
    // the instance buffer.
    void UploadSortedInstances();
    void SetFrameUniforms(Program& p);
    void SetMaterialUniforms(Program& p, const Material& m, GLuint overrideTex0);
    void ApplyState(const Shader& s, bool mirrored);
    // Draws the casters' depth from the sun over what the camera sees of
    // `receivers` (world box); false when nothing casts there.
    bool RenderShadowMap(Camera& cam, const Light& light, int mask, const Bounds& receivers);
    void EnsureShadowMap();
    void CollectLights(Camera& cam);
    // drawables_ for this render step (once), then the camera-facing ones
    // again for `cam`.
    void GatherDrawables();
    void RefreshCameraFacing();
    void SetMesh(Drawable& d, const std::shared_ptr<Mesh>& mesh);
    void CollectGarbage();

    std::unique_ptr<SdlWindow> window_;
    // Keyed by ProgramKey::Hash(). A null entry marks a program that failed to build.
    std::unordered_map<uint32_t, std::unique_ptr<Program>> programs_;
    std::unordered_map<uint32_t, GpuMesh> meshes_;
    std::unordered_map<uint32_t, GpuTexture> textures_;
    std::unordered_map<uint32_t, GpuTarget> targets_;
    // A single white pixel, used where a material has no texture. Its name also serves as the mark
    // for "no texture" in SetMaterialUniforms.
    GLuint white_ = 0;
    GLuint samplerRepeat_ = 0, samplerClamp_ = 0, samplerNearest_ = 0;
    GLuint instanceVbo_ = 0;
    // The allocated size of the instance buffer, which is shared by the shadow pass and the scene
    // pass and refilled by each in turn.
    size_t instanceBytes_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint lineVao_ = 0, lineVbo_ = 0;
    GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0, overlayProgram_ = 0;
    GLint overlayScreen_ = -1, overlayTex_ = -1;
    GLuint depthProgram_ = 0;
    GLint depthViewProj_ = -1;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    const int shadowSize_ = gl::kShadowMapSize;
    // Goes up whenever the values in the frame uniforms may have changed: at each frame, each
    // camera and each DrawLines call. Programs compare it with their own stamp.
    uint64_t frameStamp_ = 1;
    // Frames presented so far, the clock by which texture uploads age and garbage collection runs.
    uint64_t frames_ = 0;
    std::chrono::steady_clock::time_point lastPresent_ = std::chrono::steady_clock::now();

    // Per-camera frame state.
    Matrix4x4 view_, proj_;
    Vector3 viewPos_;
    // Points from the surface towards the sun, the opposite of the way the light travels.
    Vector3 lightDir_{0, 1, 0};
    Vector3 lightColor_{0, 0, 0};
    // Position in xyz, range in w.
    Vector4 pointPos_[gl::kMaxPointLights];
    Vector3 pointColor_[gl::kMaxPointLights];
    int pointCount_ = 0;
    bool shadowsOn_ = false;
    Matrix4x4 shadowMatrix_;
    float shadowStrength_ = 0, shadowBias_ = 0.05f;
    bool shadowSoft_ = false;
    std::shared_ptr<Material> fallback_;
    std::vector<DrawItem> items_;
    std::vector<Drawable> drawables_;
    // drawablesStep_ starts at a value renderStep_ does not hold, so the first camera gathers the
    // list.
    uint64_t renderStep_ = 0, drawablesStep_ = ~0ull;  // BeginFrame count; drawables_ made in
    uint64_t drawablesChanges_ = 0;                     // Renderer::DrawingChanges() then
    std::vector<const Light*> pointLights_;
    TextureUnits units_;
    // Draw order: items_ sorted by key. The renderers come in the same
    // order frame after frame, so while the keys match the last frame's
    // the last order stands and nothing is sorted.
    std::vector<SortKey> keys_, lastKeys_;
    std::vector<uint32_t> order_;
    // Opaque draws nearest first within their program (OrderOpaqueNearFirst).
    struct Batch {
        uint32_t begin, end;
        float nearest;
    };
    std::vector<Batch> batches_;
    std::vector<uint32_t> reordered_;
    void OrderOpaqueNearFirst();
    // The last mesh and material looked up (runs of one prefab share them).
    const Mesh* lastMesh_ = nullptr;
    GpuMesh* lastGpuMesh_ = nullptr;
    const Material* lastKeyMaterial_ = nullptr;
    ProgramKey lastKey_;
    struct Caster {
        GpuMesh* mesh;
        uint32_t sub;
        // The light sees only the faces its material draws: culled ones
        // lie behind the front faces of a closed mesh and change no texel.
        bool cullBack;
        // Set only together with cullBack. Winding makes no difference to a two-sided caster, so
        // mirrored and plain copies of one can share a batch.
        bool mirrored;
        Matrix4x4 model;
        bool SameBatch(const Caster& o) const {
            return mesh == o.mesh && sub == o.sub && cullBack == o.cullBack && mirrored == o.mirrored;
        }
    };
    std::vector<Caster> casters_;
    std::vector<Matrix4x4> sortedModels_;  // only when the buffer cannot be mapped
    std::vector<Matrix4x4> casterInstances_;
    std::vector<Vector3> regionPoints_;
    const Light* shadowLight_ = nullptr;  // the sun when its shadows are on (this camera)
    // Vertex and fragment source by GL program name, handed to a capture when it begins.
    std::map<GLuint, std::pair<std::string, std::string>> sources_;
    std::shared_ptr<DrawListExport> pendingCapture_;
    // Present from BeginFrame to Present of a captured frame and null otherwise; the draw calls
    // test it before recording.
    std::unique_ptr<gl::Capture> capture_;
    GLsync inFlight_ = nullptr;  // the last presented frame's fence
    bool softwareRaster_ = false;  // Mesa's llvmpipe, softpipe or swrast
};

bool GlBackend::Init(const WindowOptions& options, std::string& error) {
    window_ = SdlWindow::Create(options, error);
    if (!window_) return false;
    // The version query needs a current GL context, so it follows the window's creation. It is
    // major times ten plus minor: 3.3 reads as 33 and 4.1 as 41.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available (got " + std::to_string(epoxy_gl_version()) + ")";
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    SystemInfo::SetGraphics(renderer ? renderer : "OpenGL", 40, 0);
    softwareRaster_ = SystemInfo::IsSoftwareRasteriser(renderer ? renderer : "");

    const uint8_t whitePx[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // For a 1 x 1 picture one level is the whole mip chain, so this texture is complete even under
    // samplerRepeat_'s mipmapped filter.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePx);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    // The repeating sampler reads mip levels, which TextureFor generates at each upload. The two
    // clamping ones stay on level 0, the one level a render texture has.
    samplerRepeat_ = MakeSampler(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT);
    samplerClamp_ = MakeSampler(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    samplerNearest_ = MakeSampler(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);

    glGenBuffers(1, &instanceVbo_);

    // Full-target quad for blits: clip-space corners with their UVs.
    const GpuVertex quad[4] = {{{-1, -1, 0}, {0, 0, -1}, {0, 0}, {255, 255, 255, 255}},
                               {{1, -1, 0}, {0, 0, -1}, {1, 0}, {255, 255, 255, 255}},
                               {{-1, 1, 0}, {0, 0, -1}, {0, 1}, {255, 255, 255, 255}},
                               {{1, 1, 0}, {0, 0, -1}, {1, 1}, {255, 255, 255, 255}}};
    // The corners run bottom left, bottom right, top left, top right, the order a triangle strip
    // needs to cover the target with two triangles.
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    SetVertexAttribs();
    // The quad's vertex array leaves attributes 4 to 7 disabled, so a shader reading them gets
    // these constant values. Column i has its 1 in row i, which makes the identity matrix.
    for (int i = 0; i < 4; ++i) glVertexAttrib4f(4 + i, i == 0, i == 1, i == 2, i == 3);

    glGenVertexArrays(1, &lineVao_);
    glBindVertexArray(lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    SetVertexAttribs();

    glGenVertexArrays(1, &overlayVao_);
    glBindVertexArray(overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayIbo_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    // The index buffer binding is part of the vertex array's state, so it is made while the
    // overlay's array is bound. The GL_ARRAY_BUFFER binding is not; there the pointers below
    // remember the buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<const void*>(offsetof(Vertex2D, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<const void*>(offsetof(Vertex2D, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<const void*>(offsetof(Vertex2D, rgba)));
    glBindVertexArray(0);

    overlayProgram_ = LinkProgram(gl::kOverlayVertexSource, gl::kOverlayFragmentSource, "overlay");
    overlayScreen_ = glGetUniformLocation(overlayProgram_, "uScreen");
    overlayTex_ = glGetUniformLocation(overlayProgram_, "uTex");
    depthProgram_ = LinkProgram(gl::kDepthVertexSource, gl::kDepthFragmentSource, "shadow depth");
    depthViewProj_ = glGetUniformLocation(depthProgram_, "uLightViewProj");
    if (!overlayProgram_ || !depthProgram_) {
        error = "built-in GL programs failed";
        return false;
    }

    // Drawn wherever a renderer has no materials or an empty slot, so the draw loops can count on
    // having a shader.
    fallback_ = Material::Create("Diffuse");
    fallback_->name = "Default-Material";
    // From here on a texture whose CPU copy was released can fetch its pixels through ReadBack.
    Texture2D::SetPixelSource(this);
    return true;
}

GlBackend::~GlBackend() {
    // Without a window there is no GL context and nothing was created. If Init stopped later,
    // names still at 0 are harmless, since the glDelete calls ignore them.
    if (!window_) return;
    // Textures that outlive the window get their CPU copies back first.
    for (auto& [k, t] : textures_)
        if (auto tex = t.source.lock(); tex && !tex->HasCpuPixels()) tex->Pixels();
    // Comes after the loop above, which reads pixels back through this very registration. The
    // comparison leaves the registration alone if another source has taken it over since.
    if (Texture2D::PixelSource() == this) Texture2D::SetPixelSource(nullptr);
    if (inFlight_) glDeleteSync(inFlight_);
    for (auto& [k, p] : programs_) glDeleteProgram(p->id);
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    GLuint bufs[] = {instanceVbo_, quadVbo_, lineVbo_, overlayVbo_, overlayIbo_};
    glDeleteBuffers(5, bufs);
    GLuint vaos[] = {quadVao_, lineVao_, overlayVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint samplers[] = {samplerRepeat_, samplerClamp_, samplerNearest_};
    glDeleteSamplers(3, samplers);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteProgram(overlayProgram_);
    glDeleteProgram(depthProgram_);
    // The context goes with the window, so this has to follow the last GL call.
    window_.reset();
}

// Finds or builds the program for a key. The hash alone is the lookup key, so a field that alters
// the generated source must take part in ProgramKey::Hash(). Callers have to check for null.
Program* GlBackend::GetProgram(const ProgramKey& key) {
    uint32_t h = key.Hash();
    if (auto it = programs_.find(h); it != programs_.end()) return it->second.get();
    auto p = std::make_unique<Program>();
    p->id = LinkProgram(gl::SceneVertexSource(key), gl::SceneFragmentSource(key), "for effect " + std::to_string(static_cast<int>(key.effect)));
    if (!p->id) {
        // Remembering the failure means one log entry and one attempt, not a new compile for each
        // later batch that asks for the program.
        programs_[h] = nullptr;
        return nullptr;
    }
    auto loc = [&](const char* n) { return glGetUniformLocation(p->id, n); };
    p->uView = loc("uView");
    p->uViewProj = loc("uViewProj");
    p->uViewPos = loc("uViewPos");
    p->uLightDir = loc("uLightDir");
    p->uLightColor = loc("uLightColor");
    p->uAmbient = loc("uAmbient");
    p->uPointPos = loc("uPointPos");
    p->uPointColor = loc("uPointColor");
    p->uPointCount = loc("uPointCount");
    p->uPixelLights = loc("uPixelLights");
    p->uFogMode = loc("uFogMode");
    p->uFogColor = loc("uFogColor");
    p->uFogParams = loc("uFogParams");
    p->uShadowMap = loc("uShadowMap");
    p->uShadowMatrix = loc("uShadowMatrix");
    p->uShadowStrength = loc("uShadowStrength");
    p->uShadowBias = loc("uShadowBias");
    p->uColor = loc("uColor");
    p->uColor2 = loc("uColor2");
    const char* st[4] = {"uST0", "uST1", "uST2", "uST3"};
    const char* tx[4] = {"uTex0", "uTex1", "uTex2", "uTex3"};
    for (int i = 0; i < 4; ++i) {
        p->uST[i] = loc(st[i]);
        p->uTex[i] = loc(tx[i]);
    }
    p->uHasTex = loc("uHasTex");
    p->uP0 = loc("uP0");
    p->uP1 = loc("uP1");
    p->uTime = loc("uTime");
    // Sampler uniforms keep their values inside the program, so the units are assigned once here:
    // material textures on 0 to 3, the shadow map on 4, where DrawCamera binds it. glUniform
    // writes to the program in use, hence the call before it.
    glUseProgram(p->id);
    for (int i = 0; i < 4; ++i) glUniform1i(p->uTex[i], i);
    glUniform1i(p->uShadowMap, 4);
    Program* raw = p.get();
    programs_[h] = std::move(p);
    return raw;
}

// Describes the shader variant a material needs from its shader, the fog settings and the current
// camera's lights. CollectLights must have run, because pointCount_ is read here. Vertex colours
// and shadows depend on the mesh and the renderer, so DrawCamera fills those in per item.
ProgramKey GlBackend::KeyFor(const Material& m, bool fullscreen) const {
    const Shader& sh = *m.GetShader();
    ProgramKey k;
    k.effect = sh.Effect();
    k.blend = sh.Blend();
    k.lit = sh.Lit() && !fullscreen;
    k.fullscreen = fullscreen;
    k.twoSided = !sh.CullBack() && !fullscreen;
    const Texture2D* t = m.Uniforms().textures[0];
    // Mirrors the test in TextureFor: a texture without size is drawn as white, so the variant
    // that does not sample it is enough. Fullscreen passes take their picture from the blit source
    // and count as textured.
    k.mainTexture = fullscreen || (t && t->Width() > 0 && t->Height() > 0);
    const RenderSettingsData& rs = RenderSettings::Get();
    // 0 means no fog, so the modes are shifted up by one; SetFrameUniforms uses the same
    // numbering.
    k.fogMode = rs.fog && !fullscreen ? 1 + static_cast<int>(rs.fogMode) : 0;
    if (k.lit) {
        // The nearest lights are computed per pixel and the rest per vertex. With six lights and a
        // pixel limit of four, pixelPoints is 4 and vertexPoints true; with two lights it is 2 and
        // false.
        k.pixelPoints = std::min(pointCount_, QualitySettings::PixelLightCount());
        k.vertexPoints = pointCount_ > k.pixelPoints;
    }
    return k;
}

// Returns the mesh's GPU copy, refilling it if the mesh has changed since. Nothing is converted
// while the version stays the same, so code that edits a mesh has to raise its version to be seen.
GpuMesh* GlBackend::Upload(const std::shared_ptr<Mesh>& mesh) {
    // The id is compared as well as the address, because a new mesh can be given the address of
    // one that was freed.
    if (mesh.get() == lastMesh_ && lastGpuMesh_->id == mesh->Id() && lastGpuMesh_->version == mesh->Version())
        return lastGpuMesh_;
    GpuMesh& g = meshes_[mesh->Id()];
    lastMesh_ = mesh.get();
    lastGpuMesh_ = &g;
    if (g.vao && g.version == mesh->Version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        SetVertexAttribs();
        EnableInstanceAttribs();
        // Bound while the vertex array is, so the array remembers this index buffer and draws need
        // to bind only the array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBindVertexArray(0);
    }
    g.source = mesh;
    g.version = mesh->Version();
    g.id = mesh->Id();
    // All white (the primitives' default) multiplies by one: no colours to
    // interpolate, the same picture.
    g.colors = std::any_of(mesh->colors.begin(), mesh->colors.end(),
                           [](Color32 c) { return c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255; });
    const Mesh& m = *mesh;
    const size_t n = m.vertices.size();
    std::vector<GpuVertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        GpuVertex& v = verts[i];
        v.pos[0] = m.vertices[i].x;
        v.pos[1] = m.vertices[i].y;
        v.pos[2] = m.vertices[i].z;
        // Short or absent arrays are filled up: normals point up, texture coordinates are zero and
        // colours white. Each vertex is therefore complete whatever the mesh supplies.
        Vector3 nr = i < m.normals.size() ? m.normals[i] : Vector3::Up();
        v.nrm[0] = nr.x;
        v.nrm[1] = nr.y;
        v.nrm[2] = nr.z;
        Vector2 t = i < m.uv.size() ? m.uv[i] : Vector2{};
        v.uv[0] = t.x;
        v.uv[1] = t.y;
        Color32 c = i < m.colors.size() ? m.colors[i] : Color32(255, 255, 255, 255);
        v.col[0] = c.r;
        v.col[1] = c.g;
        v.col[2] = c.b;
        v.col[3] = c.a;
    }
    std::vector<uint32_t> idx;
    g.subs.clear();
    for (const auto& s : m.submeshes) {
        // The range starts at the indices kept so far, and the count is rounded down to whole
        // triangles: 10 indices give 9. A triangle naming a vertex that does not exist is left out
        // below and takes 3 off the count, so ranges stay packed and the GPU does not read past
        // the vertex buffer.
        g.subs.emplace_back(static_cast<uint32_t>(idx.size()), static_cast<uint32_t>(s.size() / 3 * 3));
        for (size_t i = 0; i + 2 < s.size(); i += 3)
            if (s[i] < n && s[i + 1] < n && s[i + 2] < n) idx.insert(idx.end(), {s[i], s[i + 1], s[i + 2]});
            else g.subs.back().second -= 3;
    }
    // With a vertex array still bound, the index buffer bindings below would be written into it
    // and change what that mesh draws.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    const size_t vb = verts.size() * sizeof(GpuVertex), ib = idx.size() * sizeof(uint32_t);
    // Storage is replaced when the data outgrows it and overwritten in place otherwise. The buffer
    // names stay the same, so the pointers recorded in the vertex array remain valid.
    if (vb > g.vboBytes) {
        glBufferData(GL_ARRAY_BUFFER, vb, verts.data(), GL_DYNAMIC_DRAW);
        g.vboBytes = vb;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, vb, verts.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    if (ib > g.iboBytes) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, ib, idx.data(), GL_DYNAMIC_DRAW);
        g.iboBytes = ib;
    } else if (ib) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ib, idx.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return &g;
}

GLuint GlBackend::TextureFor(const Texture2D* tex) {
    // Covers a missing texture and one without size, so callers get a name they can bind.
    if (!tex || tex->Width() <= 0 || tex->Height() <= 0) return white_;
    const int limit = QualitySettings::MasterTextureLimit();
    GpuTexture& g = textures_[tex->Handle().id];
    // The usual way out. Both conditions matter: the version follows the picture, the limit
    // follows the quality setting.
    if (g.id && g.version == tex->Version() && g.limit == limit) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.source = Texture2D::FindByHandle(tex->Handle());
    int w = tex->Width(), h = tex->Height();
    // Read before the upload state changes: a released copy is read back
    // from this texture.
    const std::vector<uint8_t>& full = tex->Pixels();
    g.version = tex->Version();
    g.limit = limit;
    // Restarts the wait after which CollectGarbage may release the CPU copy.
    g.uploadedAt = frames_;
    std::vector<uint8_t> px;
    const uint8_t* data = full.data();
    // The texture limit halves the picture per step (box filter).
    if (limit > 0) px = full;
    // Stops early once a side has reached 1. With a limit of 2, a 256 x 64 picture becomes 128 x
    // 32 and then 64 x 16; a 256 x 2 one stops at 128 x 1. An odd side loses its last row or
    // column, as 5 / 2 gives 2.
    for (int step = 0; step < limit && w > 1 && h > 1; ++step) {
        int nw = w / 2, nh = h / 2;
        std::vector<uint8_t> half(static_cast<size_t>(nw) * nh * 4);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int xx, int yy) { return px[(static_cast<size_t>(yy) * w + xx) * 4 + c]; };
                    // Adding 2 before dividing by 4 rounds to nearest: 10, 11, 11 and 11 sum to
                    // 43, and 45 / 4 gives 11 where 43 / 4 would give 10. The sum is computed as
                    // int, so four bytes cannot overflow it.
                    half[(static_cast<size_t>(y) * nw + x) * 4 + c] =
                        static_cast<uint8_t>((at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1) + 2) / 4);
                }
        px.swap(half);
        w = nw;
        h = nh;
        // The swap gave px a different buffer, so the pointer has to be taken again on each step.
        data = px.data();
    }
    units_.Forget();  // bound on whichever unit is active
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    // samplerRepeat_ filters between mip levels; without a full chain the texture would be
    // incomplete and sample as black.
    glGenerateMipmap(GL_TEXTURE_2D);
    return g.id;
}

// Finds or makes the GL objects for a render texture and reallocates their storage when its size
// has changed. A null target means the window and gives null. Making or resizing leaves that
// framebuffer bound, so callers bind the one they want afterwards.
GpuTarget* GlBackend::TargetFor(RenderTexture* rt) {
    if (!rt) return nullptr;
    // Ids are unique across backends, so a target made under an earlier
    // backend never names another one's GPU objects.
    static uint32_t nextTarget = 1;
    if (rt->nativeId == 0 || !targets_.count(rt->nativeId)) rt->nativeId = nextTarget++;
    GpuTarget& t = targets_[rt->nativeId];
    // Same size: the storage is kept, and so is the picture in it.
    if (t.fbo && t.w == rt->Width() && t.h == rt->Height()) return &t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.w = rt->Width();
    t.h = rt->Height();
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Level 0 is the one level allocated; capping the chain there keeps the texture complete under
    // filters that would look for more.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.w, t.h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // An incomplete target is reported and still returned; the size in the message is the one that
    // was asked for.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Render texture " + std::to_string(t.w) + "x" + std::to_string(t.h) + " is incomplete");
    return &t;
}

void GlBackend::ReleaseRenderTexture(RenderTexture& rt) {
    auto it = targets_.find(rt.nativeId);
    // Covers a render texture that was never drawn to, since ids start at 1, and one whose objects
    // belonged to an earlier backend.
    if (it == targets_.end()) return;
    glDeleteFramebuffers(1, &it->second.fbo);
    glDeleteTextures(1, &it->second.color);
    glDeleteRenderbuffers(1, &it->second.depth);
    targets_.erase(it);
    // Back to 0, so that drawing to the texture again makes TargetFor allocate fresh objects.
    rt.nativeId = 0;
}

void GlBackend::BindTarget(RenderTexture* rt, int& w, int& h) {
    if (GpuTarget* t = TargetFor(rt)) {
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        w = t->w;
        h = t->h;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The window's size is asked for on each bind, so a resize takes effect at the next pass.
        window_->DrawableSize(w, h);
    }
}

void GlBackend::SetViewport(RenderTexture* rt, const Rect& r, bool whole) {
    int w, h;
    BindTarget(rt, w, h);
    int x0 = 0, y0 = 0, vw = w, vh = h;
    if (!whole) {
        // The edges are converted first and the size is taken as their difference, so neighbouring
        // viewports meet without a gap. On a target 101 wide, the left half runs from 0 to 50 and
        // the right from 50 to 101, 51 pixels. Clamping the edges trims a rectangle that hangs
        // over the target.
        x0 = static_cast<int>(std::clamp(r.x, 0.f, 1.f) * w);
        y0 = static_cast<int>(std::clamp(r.y, 0.f, 1.f) * h);
        int x1 = static_cast<int>(std::clamp(r.x + r.width, 0.f, 1.f) * w);
        int y1 = static_cast<int>(std::clamp(r.y + r.height, 0.f, 1.f) * h);
        vw = std::max(0, x1 - x0);
        vh = std::max(0, y1 - y0);
    }
    glViewport(x0, y0, vw, vh);
    // Sets the box but not the test. glClear ignores the viewport, so DrawCamera turns the scissor
    // test on around its clear when the camera covers part of the target.
    glScissor(x0, y0, vw, vh);
}

void GlBackend::BeginFrame(bool clearScreen) {
    ++frameStamp_;
    ++renderStep_;
    // Made before the first clear so that the recording includes it. Moving the request out leaves
    // it null, which limits the capture to one frame.
    if (pendingCapture_) capture_ = std::make_unique<gl::Capture>(std::move(pendingCapture_), sources_);
    int w, h;
    window_->DrawableSize(w, h);
    if (w != Screen::Width() || h != Screen::Height()) Screen::SetSize(w, h, window_->Dpi());
    if (!clearScreen) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    // A clear obeys the scissor test and the depth and colour masks. A state left by an earlier
    // pass would otherwise leave part of the window uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlBackend::UploadInstances(const std::vector<Matrix4x4>& m) {
    const size_t bytes = m.size() * sizeof(Matrix4x4);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (bytes > instanceBytes_) {
        // At least doubles, so a slowly growing scene does not reallocate each time: from 100
        // bytes, a need for 120 allocates 200, while a need for 300 allocates 300.
        instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, instanceBytes_, nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan last frame's data so the driver need not wait for it.
        glBufferData(GL_ARRAY_BUFFER, instanceBytes_, nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m.data());
}

void GlBackend::UploadSortedInstances() {
    // Matrix i in the buffer belongs to order_[i], which is why DrawCamera can use a batch's
    // position in order_ as its instance offset. The order must be final before this runs.
    const size_t bytes = order_.size() * sizeof(Matrix4x4);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Orphan last frame's data so the driver need not wait for it.
    if (bytes > instanceBytes_) instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, instanceBytes_, nullptr, GL_STREAM_DRAW);
    if (!bytes) return;
    // Invalidating tells the driver the old contents are not needed, so it need not preserve them.
    // The memory is for writing only; the loop below fills it front to back and does not read it.
    void* at = glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    if (!at) {
        // No mapping: the copy goes through glBufferSubData instead.
        sortedModels_.clear();
        for (uint32_t k : order_) sortedModels_.push_back(drawables_[items_[k].model].model);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, sortedModels_.data());
        return;
    }
    auto* out = static_cast<Matrix4x4*>(at);
    for (uint32_t k : order_) *out++ = drawables_[items_[k].model].model;
    // The buffer may not be used by a draw while it is mapped.
    glUnmapBuffer(GL_ARRAY_BUFFER);
}

// Picks one sun and the nearest point lights for this camera and decides whether the sun may cast
// shadows. The results are the inputs for KeyFor and SetFrameUniforms, so this comes first in
// DrawCamera.
void GlBackend::CollectLights(Camera& cam) {
    const Light* dir = nullptr;
    std::vector<const Light*>& points = pointLights_;
    points.clear();
    const uint32_t camLayerBits = static_cast<uint32_t>(cam.cullingMask);
    for (const Light* l : Light::All()) {
        if (!l->ShouldLight() || l->intensity <= 0) continue;
        // A light whose layers have none in common with the camera's cannot touch anything the
        // camera draws.
        if ((static_cast<uint32_t>(l->cullingMask) & camLayerBits) == 0) continue;
        if (l->lightType == LightType::Directional) {
            // Among several directional lights the lowest instance id wins, so the choice does not
            // depend on the order of the list.
            if (!dir || l->GetInstanceID() < dir->GetInstanceID()) dir = l;
        } else {
            // Every type other than directional is treated as a point light.
            points.push_back(l);
        }
    }
    if (dir) {
        lightDir_ = -(dir->GetTransform()->Forward().Normalized());
        lightColor_ = Vector3{dir->color.r, dir->color.g, dir->color.b} * dir->intensity;
    } else {
        lightDir_ = Vector3::Up();
        lightColor_ = {0, 0, 0};
    }
    Vector3 cp = cam.GetTransform()->Position();
    // Nearest to the camera first, so the cut below drops the farthest. Equal distances fall back
    // to the id, which keeps lights from swapping places between frames and gives std::sort a
    // strict ordering.
    std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
        float da = (a->GetTransform()->Position() - cp).SqrMagnitude(), db = (b->GetTransform()->Position() - cp).SqrMagnitude();
        return da != db ? da < db : a->GetInstanceID() < b->GetInstanceID();
    });
    pointCount_ = std::min<int>(static_cast<int>(points.size()), gl::kMaxPointLights);
    for (int i = 0; i < pointCount_; ++i) {
        Vector3 p = points[i]->GetTransform()->Position();
        // The floor keeps the range above zero even when a light is set to 0 or less.
        pointPos_[i] = {p.x, p.y, p.z, std::max(points[i]->range, 1e-3f)};
        pointColor_[i] = Vector3{points[i]->color.r, points[i]->color.g, points[i]->color.b} * points[i]->intensity;
    }
    shadowsOn_ = false;
    // shadowLight_ says that shadows are wanted; shadowsOn_ turns true later, once RenderShadowMap
    // has found something to draw.
    shadowLight_ = nullptr;
    if (dir && dir->shadows != LightShadows::None && dir->shadowStrength >= 0.01f && QualitySettings::ShadowDistance() > 0) {
        shadowStrength_ = dir->shadowStrength;
        shadowBias_ = dir->shadowBias;
        shadowSoft_ = dir->shadows == LightShadows::Soft;
        shadowLight_ = dir;
    }
}

// The shadow map (8 MB of depth at 2048 x 2048) is made for the first
// shadow pass: a run that draws no shadows never holds it.
void GlBackend::EnsureShadowMap() {
    if (shadowFbo_) return;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // 16 bits: the map's depth range is fitted to the casters, and half
    // the bytes to clear, write and read on a software rasteriser.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of comparing a reference depth with the stored one instead of
    // the depth itself; linear filtering then blends neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // There is no colour attachment, and a framebuffer that names one to draw to or read from
    // would be incomplete in OpenGL 3.3.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fits an orthographic view along the light to the receivers the camera sees, collects what can
// cast onto them and draws its depth. It needs view_, proj_ and drawables_ of the current camera,
// and it leaves its own framebuffer, viewport and depth state behind, so DrawCamera calls it
// before setting up its target.
bool GlBackend::RenderShadowMap(Camera& cam, const Light& light, int mask, const Bounds& receivers) {
    Quaternion rot = Quaternion::LookRotation(light.GetTransform()->Forward());
    // A directional light has no meaningful place, so its view sits at the origin and only turns.
    Matrix4x4 lightView = Matrix4x4::TRS({}, rot, Vector3::One()).Inverse();
    // What the camera sees of the receivers out to the shadow distance.
    const float farZ = std::min(cam.farClipPlane, cam.nearClipPlane + QualitySettings::ShadowDistance());
    gl::Plane planes[6];
    gl::FrustumPlanes(proj_ * view_, planes);
    const Vector3 fwd = cam.GetTransform()->Forward().Normalized();
    // Plane 5 is replaced by one at the shadow distance. A point passes while its distance along
    // the view direction is at most farZ; with a near plane at 0.3 and a shadow distance of 50,
    // that is 50.3, unless the camera's own far plane is closer.
    planes[5] = {-fwd, Vector3::Dot(fwd, viewPos_) + farZ};
    Vector3 corners[8];
    int nc = 0;
    for (float z : {cam.nearClipPlane, farZ})
        for (float x : {0.f, 1.f})
            for (float y : {0.f, 1.f}) corners[nc++] = cam.ViewportToWorldPoint({x, y, z});
    regionPoints_.clear();
    gl::ClipBox(receivers, planes, 6, corners, 8, regionPoints_);
    // The receivers lie wholly beyond the shadow distance or outside the view, so no map is
    // needed.
    if (regionPoints_.empty()) return false;
    // Starts inside out, so the first point sets both corners.
    Vector3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    for (const Vector3& w : regionPoints_) {
        const Vector3 p = lightView.MultiplyPoint3x4(w);
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
    }
    // Whole steps of two units: the window keeps its size as the view
    // slides over a level.
    const gl::ShadowWindow win = gl::FitShadowWindow(mn.x, mn.y, mx.x, mx.y, shadowSize_, 2.f);
    // Just the sides are widened to the fitted window. Depth keeps the region's own range, which
    // the casters then extend towards the light.
    mn.x = win.minX;
    mn.y = win.minY;
    mx.x = win.minX + win.sizeX;
    mx.y = win.minY + win.sizeY;
    casters_.clear();
    casterInstances_.clear();
    float casterMinZ = mn.z;
    // Goes through the gathered drawables, not the visible items: something behind the camera can
    // still throw its shadow into view. For the same reason, lying nearer the light than the
    // region is no ground for skipping a caster; it moves casterMinZ instead.
    for (const Drawable& d : drawables_) {
        if (!d.mesh || !d.renderer->castShadows || !(d.layerBit & static_cast<uint32_t>(mask))) continue;
        Bounds lb = TransformBounds(d.bounds, lightView);
        // Beyond the window's sides, or wholly past the region along the
        // light, a caster darkens nothing that is seen.
        if (lb.Max().x < mn.x || lb.Min().x > mx.x || lb.Max().y < mn.y || lb.Min().y > mx.y || lb.Min().z > mx.z) continue;
        casterMinZ = std::min(casterMinZ, lb.Min().z);
        const auto& mats = d.renderer->sharedMaterials;
        for (uint32_t s = 0; s < d.mesh->subs.size(); ++s) {
            // With fewer materials than sub-meshes the last one is repeated: two materials on
            // three sub-meshes give 0, 1, 1. DrawCamera follows the same rule, so shadow and
            // surface agree on the material.
            const Material* mat = mats.empty() ? nullptr : mats[std::min<size_t>(s, mats.size() - 1)].get();
            if (!mat) mat = fallback_.get();
            // Blended and additive surfaces cast no shadow.
            if (mat->RenderQueue() >= kQueueFirstTransparent) continue;
            const bool cull = mat->GetShader()->CullBack();
            casters_.push_back({d.mesh, s, cull, cull && d.mirrored, d.model});
        }
    }
    if (casters_.empty()) return false;
    // Brings equal batches together. The comparison covers the same four fields as SameBatch; a
    // field missing here would split batches into more draws than needed.
    std::sort(casters_.begin(), casters_.end(), [](const Caster& a, const Caster& b) {
        if (a.mesh->id != b.mesh->id) return a.mesh->id < b.mesh->id;
        if (a.sub != b.sub) return a.sub < b.sub;
        return a.cullBack != b.cullBack ? a.cullBack < b.cullBack : a.mirrored < b.mirrored;
    });
    // Copied after the sort, so that instance i belongs to casters_[i] when the loop below
    // computes its offsets.
    for (const Caster& c : casters_) casterInstances_.push_back(c.model);
    // One unit of room at both ends keeps casters that touch the near or far plane from being
    // clipped.
    Matrix4x4 lightProj = Matrix4x4::Ortho(mn.x, mx.x, mn.y, mx.y, casterMinZ - 1.f, mx.z + 1.f);
    Matrix4x4 lightVP = lightProj * lightView;
    shadowMatrix_ = lightVP;
    const std::vector<Caster>& casters = casters_;

    EnsureShadowMap();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    Clear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Moves the stored depth slightly away from the light, more on steep slopes, so that a lit
    // surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 2.f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, lightVP.Data());
    UploadInstances(casterInstances_);
    glCullFace(GL_BACK);
    // Each pass of the loop handles one run of equal casters, i to j, as a single instanced draw.
    // A run whose index count is 0 is stepped over.
    for (size_t i = 0; i < casters.size();) {
        size_t j = i + 1;
        while (j < casters.size() && casters[j].SameBatch(casters[i])) ++j;
        if (casters[i].cullBack) {
            glEnable(GL_CULL_FACE);
            glFrontFace(casters[i].mirrored ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        GpuMesh* g = casters[i].mesh;
        glBindVertexArray(g->vao);
        SetInstanceAttribs(instanceVbo_, i * sizeof(Matrix4x4));
        auto [first, count] = g->subs[casters[i].sub];
        if (count) {
            const void* offset = reinterpret_cast<const void*>(first * sizeof(uint32_t));
            if (capture_) capture_->DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset, static_cast<GLsizei>(j - i));
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset, static_cast<GLsizei>(j - i));
        }
        i = j;
    }
    // Left on, the offset would shift the depth of the scene's own triangles too.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    return true;
}

// Gives the program in use the camera, light, fog and shadow values, once per stamp. The caller
// must have bound the program with glUseProgram, and whoever changes these values between draws
// must raise frameStamp_, or programs already stamped keep the old ones.
void GlBackend::SetFrameUniforms(Program& p) {
    if (p.frameStamp == frameStamp_) return;
    p.frameStamp = frameStamp_;
    glUniformMatrix4fv(p.uView, 1, GL_FALSE, view_.Data());
    const Matrix4x4 viewProj = proj_ * view_;
    glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, viewProj.Data());
    glUniform3f(p.uViewPos, viewPos_.x, viewPos_.y, viewPos_.z);
    glUniform3f(p.uLightDir, lightDir_.x, lightDir_.y, lightDir_.z);
    glUniform3f(p.uLightColor, lightColor_.x, lightColor_.y, lightColor_.z);
    const RenderSettingsData& rs = RenderSettings::Get();
    glUniform3f(p.uAmbient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    // Whole arrays are sent; entries past pointCount_ may be left from another camera, and the
    // count sent below tells how many are current.
    glUniform4fv(p.uPointPos, gl::kMaxPointLights, &pointPos_[0].x);
    glUniform3fv(p.uPointColor, gl::kMaxPointLights, &pointColor_[0].x);
    glUniform1i(p.uPointCount, pointCount_);
    glUniform1i(p.uPixelLights, QualitySettings::PixelLightCount());
    int fogMode = rs.fog ? 1 + static_cast<int>(rs.fogMode) : 0;
    glUniform1i(p.uFogMode, fogMode);
    glUniform3f(p.uFogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform3f(p.uFogParams, rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity);
    glUniformMatrix4fv(p.uShadowMatrix, 1, GL_FALSE, shadowMatrix_.Data());
    glUniform1f(p.uShadowStrength, shadowStrength_);
    glUniform1f(p.uShadowBias, shadowBias_);
    glUniform1f(p.uTime, static_cast<float>(Time::GameTime()));
}

// Sends a material's values to the program in use and binds its four textures, skipping those
// units_ says are already there. A non-zero overrideTex0 takes the place of the first texture,
// which is how a blit passes its source.
void GlBackend::SetMaterialUniforms(Program& p, const Material& m, GLuint overrideTex0) {
    const MaterialUniforms& u = m.Uniforms();
    glUniform4f(p.uColor, u.color.r, u.color.g, u.color.b, u.color.a);
    glUniform4f(p.uColor2, u.color2.r, u.color2.g, u.color2.b, u.color2.a);
    int has[4];
    for (int i = 0; i < 4; ++i) {
        glUniform4f(p.uST[i], u.textureST[i].x, u.textureST[i].y, u.textureST[i].z, u.textureST[i].w);
        GLuint tex = (i == 0 && overrideTex0) ? overrideTex0 : TextureFor(u.textures[i]);
        // Tells the shader which slots hold a real texture; an empty slot came back from
        // TextureFor as white_.
        has[i] = tex != white_;
        const GLuint sampler = overrideTex0 ? samplerClamp_ : samplerRepeat_;
        if (units_.texture[i] != tex) {
            // glBindTexture acts on the active unit, so that has to be switched first.
            // glBindSampler takes the unit as an argument and needs no switch.
            if (units_.active != i) glActiveTexture(GL_TEXTURE0 + i);
            units_.active = i;
            glBindTexture(GL_TEXTURE_2D, tex);
            units_.texture[i] = tex;
        }
        if (units_.sampler[i] != sampler) {
            glBindSampler(i, sampler);
            units_.sampler[i] = sampler;
        }
    }
    glUniform4i(p.uHasTex, has[0], has[1], has[2], has[3]);
    glUniform4f(p.uP0, u.floats[0], u.floats[1], u.floats[2], u.floats[3]);
    glUniform4f(p.uP1, u.floats[4], u.floats[5], u.floats[6], u.floats[7]);
}

// Sets blending, depth writes and culling from the shader. It leaves the depth test alone, so each
// pass sets that itself. StateBits must cover the same inputs.
void GlBackend::ApplyState(const Shader& s, bool mirrored) {
    switch (s.Blend()) {
        case BlendMode::Opaque:
        case BlendMode::Cutout: glDisable(GL_BLEND); break;
        case BlendMode::AlphaBlend:
            glEnable(GL_BLEND);
            // Alpha gets factors of its own so that the target's coverage adds up correctly: a
            // half-transparent surface over an opaque pixel gives 0.5 + 1 * (1 - 0.5) = 1. With
            // the colour factors it would give 0.75 and leave a hole in a render texture.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light to the colour and keeps the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    glDepthMask(s.ZWrite() ? GL_TRUE : GL_FALSE);
    if (s.CullBack()) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // A mirrored matrix reverses the winding on screen, so the front side is then the
        // counter-clockwise one.
        glFrontFace(mirrored ? GL_CCW : GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
}

void GlBackend::SetMesh(Drawable& d, const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->vertices.empty()) {
        // The bounds are left as they were in this case, so readers must test the mesh before
        // using them.
        d.mesh = nullptr;
        return;
    }
    d.mesh = Upload(mesh);
    // Uses d.model, which therefore has to be set before this is called.
    d.bounds = TransformBounds(mesh->LocalBounds(), d.model);
}

void GlBackend::GatherDrawables() {
    // Cameras of the same frame share the list. The change count catches renderers switched on or
    // off between two of them, whose pointers would otherwise be missing or out of date.
    if (drawablesStep_ == renderStep_ && drawablesChanges_ == Renderer::DrawingChanges()) return;
    drawablesStep_ = renderStep_;
    drawablesChanges_ = Renderer::DrawingChanges();
    drawables_.clear();
    for (Renderer* r : Renderer::Drawing()) {
        Drawable d;
        d.renderer = r;
        d.facesCamera = r->FacesCamera();
        d.layerBit = 1u << (static_cast<uint32_t>(r->Owner()->Layer()) & 31u);
        d.model = r->RenderMatrix();
        d.mirrored = Mirrored(d.model);
        if (d.facesCamera) d.mesh = nullptr;  // each camera asks for its own
        else SetMesh(d, r->DrawMesh());
        // A camera-facing renderer is kept without a mesh, because it may have one once
        // RefreshCameraFacing asks; others without a mesh are dropped for the frame.
        if (d.mesh || d.facesCamera) drawables_.push_back(d);
    }
}

void GlBackend::RefreshCameraFacing() {
    for (Drawable& d : drawables_)
        if (d.facesCamera) SetMesh(d, d.renderer->DrawMesh());
}

// Draws one camera in a fixed order: lights, visible items, shadow map, sorting, target and clear,
// then the batches. Lights come first because they shape the program keys, and the shadow map
// precedes the target because it binds a framebuffer of its own.
void GlBackend::DrawCamera(Camera& cam, RenderTexture* target, bool whole, RenderStats& stats) {
    ++frameStamp_;  // frame uniforms are per camera
    view_ = cam.WorldToCameraMatrix();
    proj_ = cam.ProjectionMatrix();
    viewPos_ = cam.GetTransform()->Position();
    CollectLights(cam);

    // Visible renderers into draw items.
    GatherDrawables();
    RefreshCameraFacing();
    items_.clear();
    lastKeyMaterial_ = nullptr;  // keys depend on this camera's lights
    gl::Plane planes[6];
    gl::FrustumPlanes(proj_ * view_, planes);
    const uint32_t mask = static_cast<uint32_t>(cam.cullingMask);
    const Vector3 camPos = viewPos_, camFwd = cam.GetTransform()->Forward();
    // Seen surfaces that take the sun's shadow: the shadow map covers them.
    Bounds receivers;
    bool haveReceivers = false;
    for (uint32_t index = 0; index < drawables_.size(); ++index) {
        const Drawable& d = drawables_[index];
        if (!d.mesh || !(d.layerBit & mask)) continue;
        const Bounds& wb = d.bounds;
        if (!Visible(planes, wb)) continue;
        const Renderer* r = d.renderer;
        GpuMesh* g = d.mesh;
        ++stats.objects;
        const bool mirrored = d.mirrored;
        // Depth along the view direction to the box's centre, not the straight-line distance. It
        // can be negative for a large object whose centre lies behind the camera.
        const float dist = Vector3::Dot(wb.center - camPos, camFwd);
        for (uint32_t s = 0; s < g->subs.size(); ++s) {
            const Material* mat = nullptr;
            if (!r->sharedMaterials.empty()) mat = r->sharedMaterials[std::min<size_t>(s, r->sharedMaterials.size() - 1)].get();
            if (!mat) mat = fallback_.get();
            const Shader& sh = *mat->GetShader();
            // Sub-meshes in a row often share a material, so its part of the key is worked out
            // once per run and the per-item flags are set on a copy.
            if (mat != lastKeyMaterial_) {
                lastKey_ = KeyFor(*mat, false);
                lastKeyMaterial_ = mat;
            }
            ProgramKey key = lastKey_;
            key.vertexColors = g->colors;
            key.shadows = sh.Lit() && shadowLight_ && r->receiveShadows;
            key.softShadows = key.shadows && shadowSoft_;
            // Grows the box only by surfaces that are visible and receive shadows, which keeps the
            // shadow map's texels where they are seen.
            if (key.shadows) {
                if (haveReceivers) receivers.Encapsulate(wb);
                else receivers = wb;
                haveReceivers = true;
            }
            items_.push_back({mat->RenderQueue(), key.Hash(), key, mat, g, s, mirrored, dist, index, mat->Id()});
        }
    }
    if (shadowLight_ && haveReceivers) shadowsOn_ = RenderShadowMap(cam, *shadowLight_, cam.cullingMask, receivers);
    if (shadowLight_ && !shadowsOn_)
        for (DrawItem& it : items_)
            if (it.key.shadows) {
                // With nothing casting, the items go back to the plain variant and do not sample a
                // map that was not drawn. The hash is redone before KeyOf reads it, so that these
                // items group with others of the same program.
                it.key.shadows = it.key.softShadows = false;
                it.programHash = it.key.Hash();
            }
    keys_.clear();
    for (const DrawItem& it : items_) keys_.push_back(KeyOf(it));
    // When the order is reused it is the one OrderOpaqueNearFirst rearranged last time. That still
    // keeps equal draws and programs together, which is all that function relies on, and it sorts
    // by the new distances again.
    if (keys_ != lastKeys_ || order_.size() != items_.size()) {
        order_.resize(items_.size());
        for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
        // Equal keys keep their collection order: the same picture every frame.
        std::sort(order_.begin(), order_.end(), [&](uint32_t x, uint32_t y) {
            return keys_[x] < keys_[y] || (keys_[x] == keys_[y] && x < y);
        });
    }
    // This camera's keys become the ones to compare with next, and the old storage is reused.
    keys_.swap(lastKeys_);
    OrderOpaqueNearFirst();

    // Target, viewport and clearing.
    SetViewport(target, cam.rect, whole);
    // Scissored clears are slower on the software rasteriser; only a
    // partial viewport needs one.
    const bool fullView = whole || (cam.rect.x <= 0 && cam.rect.y <= 0 && cam.rect.x + cam.rect.width >= 1 &&
                                    cam.rect.y + cam.rect.height >= 1);
    if (fullView) glDisable(GL_SCISSOR_TEST);
    else glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // A skybox camera is cleared to its background colour just as a solid-colour one is.
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox) {
        Color bg = cam.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        // Whole-buffer clears: a depth-only clear of a packed depth-stencil
        // buffer is a slow read-modify-write on the software rasteriser.
        Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
        Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    // Tested after the clear, so a camera that sees nothing still wipes its target.
    if (items_.empty()) return;

    UploadSortedInstances();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (shadowsOn_) {
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        // Sampler 0 means none, so the shadow texture's own compare mode and filter apply. A
        // sampler object here would override them.
        glBindSampler(4, 0);
    }
    Program* current = nullptr;
    uint32_t currentHash = ~0u;
    const Material* currentMat = nullptr;
    uint32_t currentState = ~0u;
    units_.Forget();
    for (size_t i = 0; i < order_.size();) {
        const DrawItem& a = items_[order_[i]];
        size_t j = i + 1;
        while (j < order_.size() && SameDraw(a, items_[order_[j]])) ++j;
        if (a.programHash != currentHash) {
            current = GetProgram(a.key);
            currentHash = a.programHash;
            // Uniform values belong to a program, so after a switch the material must be sent
            // again even if it is the same one.
            currentMat = nullptr;
            if (current) {
                glUseProgram(current->id);
                SetFrameUniforms(*current);
            }
        }
        // A program that failed to build skips its batch, while the loop still moves on to j.
        if (current) {
            if (a.material != currentMat) {
                SetMaterialUniforms(*current, *a.material, 0);
                currentMat = a.material;
            }
            const Shader& shader = *a.material->GetShader();
            // State is not tied to programs, so it is compared across program changes as well.
            if (const uint32_t bits = StateBits(shader, a.mirrored); bits != currentState) {
                ApplyState(shader, a.mirrored);
                currentState = bits;
            }
            glBindVertexArray(a.mesh->vao);
            SetInstanceAttribs(instanceVbo_, i * sizeof(Matrix4x4));
            auto [first, count] = a.mesh->subs[a.sub];
            if (count) {
                const void* offset = reinterpret_cast<const void*>(first * sizeof(uint32_t));
                if (capture_) capture_->DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset, static_cast<GLsizei>(j - i));
                glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, offset, static_cast<GLsizei>(j - i));
                ++stats.drawCalls;
                // Triangles per instance times instances: 36 indices drawn ten times add 36 / 3 *
                // 10 = 120.
                stats.triangles += static_cast<int>(count / 3 * (j - i));
            }
        }
        i = j;
    }
    glBindVertexArray(0);
    // Depth writes go back on because transparent shaders may have turned them off, and a later
    // depth clear would then do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The sorted order groups opaque items by program, material and mesh (the
// state they need). Inside that, nearest first: each draw's instances, and
// a program's draws by their nearest instance, so that surfaces behind
// ones already drawn fail the depth test before they are shaded, which is
// most of a software rasteriser's work. Changing materials within a
// program costs only its uniforms.
void GlBackend::OrderOpaqueNearFirst() {
    batches_.clear();
    const auto nearer = [&](uint32_t x, uint32_t y) {
        // Equal distances fall back to the item's index, so the picture does not depend on how
        // std::sort treats ties.
        const float dx = items_[x].distance, dy = items_[y].distance;
        return dx != dy ? dx < dy : x < y;
    };
    // Stops at the first transparent item. The sorted order puts those last, and their far-to-near
    // order must not be disturbed.
    for (size_t i = 0; i < order_.size() && items_[order_[i]].queue < kQueueFirstTransparent;) {
        const DrawItem& a = items_[order_[i]];
        size_t j = i + 1;
        while (j < order_.size() && SameDraw(a, items_[order_[j]])) ++j;
        std::sort(order_.begin() + i, order_.begin() + j, nearer);
        // The run has just been sorted, so its first item is the nearest one and stands for the
        // whole batch.
        batches_.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(j), items_[order_[i]].distance});
        i = j;
    }
    if (batches_.size() < 2) return;
    // Runs of batches of one queue and program, nearest batch first.
    const auto sameState = [&](const Batch& x, const Batch& y) {
        const DrawItem &p = items_[order_[x.begin]], &q = items_[order_[y.begin]];
        return p.queue == q.queue && p.programHash == q.programHash;
    };
    for (size_t r = 0; r < batches_.size();) {
        size_t e = r + 1;
        while (e < batches_.size() && sameState(batches_[r], batches_[e])) ++e;
        // Batches move only among those of the same queue and program: with nearest distances 10,
        // 3 and 7 they are drawn as 3, 7, 10. No extra program switch results, and ties stay in
        // their sorted order.
        std::stable_sort(batches_.begin() + r, batches_.begin() + e,
                         [](const Batch& x, const Batch& y) { return x.nearest < y.nearest; });
        r = e;
    }
    reordered_.clear();
    // Built in a second array because each batch still names its old positions in order_. The
    // batches cover the opaque front part exactly, so copying back leaves the transparent rest in
    // place.
    for (const Batch& b : batches_) reordered_.insert(reordered_.end(), order_.begin() + b.begin, order_.begin() + b.end);
    std::copy(reordered_.begin(), reordered_.end(), order_.begin());
}

// Draws world-space line segments with one material and colour, hidden by nearer surfaces but
// leaving no depth of their own. It replaces view_, proj_ and viewPos_, which is why it raises the
// frame stamp.
void GlBackend::DrawLines(Camera& cam, RenderTexture* target, bool whole, const std::vector<Vector3>& pairs,
                          const Material& mat, Color color) {
    const Shader& sh = *mat.GetShader();
    ProgramKey key = KeyFor(mat, false);
    key.lit = false;
    Program* p = GetProgram(key);
    if (!p) return;
    std::vector<GpuVertex> verts;
    const uint8_t c[4] = {static_cast<uint8_t>(std::clamp(color.r, 0.f, 1.f) * 255), static_cast<uint8_t>(std::clamp(color.g, 0.f, 1.f) * 255),
                          static_cast<uint8_t>(std::clamp(color.b, 0.f, 1.f) * 255), static_cast<uint8_t>(std::clamp(color.a, 0.f, 1.f) * 255)};
    // Points are taken two at a time, and a last one without a partner is dropped: five points
    // make two lines.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        for (const Vector3& v : {pairs[i], pairs[i + 1]})
            verts.push_back({{v.x, v.y, v.z}, {0, 0, -1}, {0.5f, 0.5f}, {c[0], c[1], c[2], c[3]}});
    view_ = cam.WorldToCameraMatrix();
    proj_ = cam.ProjectionMatrix();
    viewPos_ = cam.GetTransform()->Position();
    ++frameStamp_;
    SetViewport(target, cam.rect, whole);
    glUseProgram(p->id);
    SetFrameUniforms(*p);
    units_.Forget();
    SetMaterialUniforms(*p, mat, 0);
    ApplyState(sh, false);
    glEnable(GL_DEPTH_TEST);
    // Follows ApplyState, which sets the depth mask from the shader and would undo it.
    glDepthMask(GL_FALSE);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(GpuVertex), verts.data(), GL_STREAM_DRAW);
    for (int i = 0; i < 4; ++i) {
        // The points are already in world space, so the instance matrix is the identity, given as
        // constant attribute values. They are set on each call because instanced draws with these
        // arrays enabled can leave the constants undefined.
        glDisableVertexAttribArray(4 + i);
        glVertexAttrib4f(4 + i, i == 0, i == 1, i == 2, i == 3);
    }
    if (capture_) capture_->DrawArrays(GL_LINES, 0, static_cast<GLsizei>(verts.size()));
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(verts.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the source's colour over a rectangle of the destination, or of the window when that is
// null, through the given material or a plain copy. A null source draws nothing.
void GlBackend::Blit(RenderTexture* source, RenderTexture* dest, const Rect& destRect, Material* mat) {
    // Fetched before SetViewport, because making a target binds its framebuffer. The pointer
    // survives a new destination being added, since unordered_map does not move its elements.
    GpuTarget* src = TargetFor(source);
    if (!src) return;
    // Sampling a texture while drawing into it has undefined results in OpenGL.
    if (source == dest) {
        Log::Warning("Blit from a render texture onto itself is skipped");
        return;
    }
    ProgramKey key;
    key.effect = ShaderEffect::Blit;
    key.fullscreen = true;
    if (mat) {
        key.effect = mat->GetShader()->Effect();
        key.blend = mat->GetShader()->Blend();
    }
    Program* p = GetProgram(key);
    if (!p) return;
    SetViewport(dest, destRect, dest != nullptr && destRect.width >= 1 && destRect.height >= 1 && destRect.x == 0 && destRect.y == 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (mat && (mat->GetShader()->Blend() == BlendMode::AlphaBlend || mat->GetShader()->Blend() == BlendMode::Additive)) {
        ApplyState(*mat->GetShader(), false);
        // ApplyState may have turned culling on for the material's shader, and the quad must show
        // whichever way it is wound.
        glDisable(GL_CULL_FACE);
    } else {
        glDisable(GL_BLEND);
    }
    glUseProgram(p->id);
    static const std::shared_ptr<Material> copy = Material::Create("Hidden/Blit");
    units_.Forget();
    SetMaterialUniforms(*p, mat ? *mat : *copy, src->color);
    // Comes after SetMaterialUniforms, which has put the clamping sampler on unit 0. units_ does
    // not learn of this, which is harmless because passes that use it call Forget first.
    glBindSampler(0, source->bilinear ? samplerClamp_ : samplerNearest_);
    glBindVertexArray(quadVao_);
    if (capture_) capture_->DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

// Draws the 2D list straight onto the window, in the order of its commands and without depth, so
// later commands cover earlier ones. It should follow the cameras whose picture it lies on.
void GlBackend::DrawOverlay(const DrawList2D& list) {
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return;
    int w, h;
    window_->DrawableSize(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProgram_);
    glUniform2f(overlayScreen_, static_cast<float>(w), static_cast<float>(h));
    glUniform1i(overlayTex_, 0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, list.vertices.size() * sizeof(Vertex2D), list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.indices.size() * sizeof(uint32_t), list.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, samplerClamp_);
    for (const DrawCmd2D& cmd : list.commands) {
        // The sum is made in size_t so that large 32-bit values cannot wrap round and pass. A
        // command reaching past the index list is left out and the rest are still drawn.
        if (cmd.indexCount == 0 || static_cast<size_t>(cmd.firstIndex) + cmd.indexCount > list.indices.size()) continue;
        GLuint tex = white_;
        // A handle whose texture no longer exists gives null, and TextureFor turns that into
        // white.
        if (cmd.texture.id != 0) tex = TextureFor(Texture2D::FindByHandle(cmd.texture).get());
        glBindTexture(GL_TEXTURE_2D, tex);
        // A clip width of 0 or less means no clipping. With a positive width, a height of 0 hides
        // the command entirely. The rectangle goes to glScissor as it is, so it counts pixels from
        // the window's lower left corner.
        if (cmd.clip.width > 0) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(cmd.clip.x), static_cast<GLint>(cmd.clip.y), static_cast<GLsizei>(std::max(0.f, cmd.clip.width)),
                      static_cast<GLsizei>(std::max(0.f, cmd.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const void* offset = reinterpret_cast<const void*>(cmd.firstIndex * sizeof(uint32_t));
        if (capture_) capture_->DrawElements(GL_TRIANGLES, cmd.indexCount, GL_UNSIGNED_INT, offset, 0);
        glDrawElements(GL_TRIANGLES, cmd.indexCount, GL_UNSIGNED_INT, offset);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// Returns tightly packed RGBA bytes, bottom row first as OpenGL delivers them, and the size in w
// and h. The call waits for the GPU to finish drawing the picture.
std::vector<uint8_t> GlBackend::ReadPixels(RenderTexture* target, int& w, int& h) {
    BindTarget(target, w, h);
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The window's picture is in the back buffer until Present swaps it, so it has to be read
    // before then.
    if (!target) glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return px;
}

void GlBackend::CollectGarbage() {
    // These point into the map thinned out below, and Upload would follow lastGpuMesh_ before
    // looking anything up.
    lastMesh_ = nullptr;
    lastGpuMesh_ = nullptr;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        auto tex = it->second.source.lock();
        if (!tex) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
            continue;
        }
        // Only a full-size upload can give the picture back exactly.
        const GpuTexture& g = it->second;
        // Runs once in 120 presents, so the wait is 120 frames or somewhat more: a texture
        // uploaded at frame 300 has an age of 60 at frame 360 and is released at 480, with an age
        // of 180. The version test spares a changed picture that has not been uploaded yet.
        if (g.version == tex->Version() && g.limit == 0 && frames_ - g.uploadedAt >= kReleaseCpuCopyAfterFrames)
            tex->ReleasePixels();
        ++it;
    }
}

// Fetches a texture's pixels from its GPU copy, for a Texture2D that gave up its own. False means
// there is no copy of the full size, and `rgba` is then left untouched.
bool GlBackend::ReadBack(const Texture2D& texture, std::vector<uint8_t>& rgba) {
    auto it = textures_.find(texture.Handle().id);
    if (it == textures_.end() || !it->second.id) return false;
    GLint bound = 0;
    // The binding is saved and put back at the end, so that a call in the middle of a pass does
    // not upset what units_ has recorded.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, it->second.id);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    // A texture uploaded under a texture limit is smaller than its picture and cannot restore it.
    const bool whole = w == texture.Width() && h == texture.Height();
    if (whole) {
        rgba.resize(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return whole;
}

void GlBackend::Present() {
    // Finished before the swap, while the frame's picture is still in the back buffer.
    if (capture_) {
        int w, h;
        window_->DrawableSize(w, h);
        capture_->Finish(w, h);
        capture_.reset();
    }
    // At most one frame in flight: the software rasteriser (and a driver
    // without vsync) would otherwise queue frame after frame, each holding
    // its own copies of the frame's data, and memory and input latency grow
    // with the queue. On a software rasteriser none stays in flight past
    // its Present: a window's swap on llvmpipe already waits for the picture
    // it shows, the offscreen driver's does not, and with the next frame
    // recorded while this one was drawn llvmpipe held two frames' binned
    // triangles (20 MB more on a heavy level with shadows). A GPU keeps its
    // one frame in flight, drawing it while the next is recorded.
    if (inFlight_) {
        // Waits at most one second (the limit is in nanoseconds) and then goes on regardless, so a
        // stuck driver slows the game but does not hang it here. The flush bit sends the fence to
        // the GPU; an unsent one would not be signalled.
        glClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000);
        glDeleteSync(inFlight_);
        inFlight_ = nullptr;
    }
    window_->Swap();
    // Placed after the swap, so that it covers the frame's commands up to and including it.
    inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (softwareRaster_ && inFlight_) {
        glClientWaitSync(inFlight_, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000);
        glDeleteSync(inFlight_);
        inFlight_ = nullptr;
    }
    if (++frames_ % 120 == 0) CollectGarbage();
    const int cap = window_->FrameCap();
    // With vsync the display paces the frames; a cap below the usual
    // refresh rate still holds them back.
    if (cap > 0 && (!window_->VsyncActive() || cap < 60)) {
        // The time one frame may take, in whole microseconds: a cap of 30 gives 33333.
        auto next = lastPresent_ + std::chrono::microseconds(1000000 / cap);
        auto now = std::chrono::steady_clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        // After a sleep this is the planned time, not the moment of waking, so oversleeping does
        // not add up. After a late frame it is now, so the frames that follow are not rushed to
        // catch up.
        lastPresent_ = std::max(next, now);
    } else {
        lastPresent_ = std::chrono::steady_clock::now();
    }
}

}  // namespace

// Returns a backend ready to draw, or null after logging the reason. A failed one is destroyed on
// return, and its destructor releases whatever Init had made by then.
std::unique_ptr<RenderBackend> CreateGlBackend(const WindowOptions& options) {
    auto b = std::make_unique<GlBackend>();
    std::string error;
    if (!b->Init(options, error)) {
        Log::Error("Cannot open the game window: " + error);
        return nullptr;
    }
    return b;
}

}  // namespace engine
