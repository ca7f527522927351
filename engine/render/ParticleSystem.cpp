/*
 * Simulates particles on the CPU and turns the live ones into a mesh of camera-facing quads.
 * Update passes scaled frame time to Simulate, which ages and moves existing particles, removes
 * expired ones and then emits new ones through Emit and EmitOne. Play, Stop and Pause only set the
 * flags and timers that Simulate reads. When drawing, the renderer reads the particle list and
 * rebuilds its mesh in world space, so the view camera has to be set before DrawMesh runs.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    std::vector<ParticleSystem*> all;
    Owner()->GetComponentsInChildren<ParticleSystem>(all, false);
    // The search leaves out inactive objects, so this system is added by hand when its own object
    // is not among the results.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
    for (ParticleSystem* p : all) fn(*p);
}

void ParticleSystem::Awake() {
    if (!GetComponent<ParticleSystemRenderer>()) {
        auto* r = Owner()->AddComponent<ParticleSystemRenderer>();
        r->sharedMaterials = {Material::Create("Particles/Alpha Blended")};
    }
    // Starts this system alone, because each child system has its own Awake and its own
    // playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // Resuming keeps the cycle time, the remaining delay and the emission remainder, and a
        // system already playing is not restarted. Only a stopped one begins a new cycle, and its
        // live particles stay.
        if (p.paused_) {
            p.paused_ = false;
            return;
        }
        if (p.playing_) return;
        p.playing_ = true;
        p.time_ = 0;
        p.delayLeft_ = std::max(0.f, p.startDelay);
        p.emitCarry_ = 0;
        p.burstDone_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForSelfAndChildren(withChildren, [clear](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
        if (clear) p.particles_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        if (p.playing_ || !p.particles_.empty()) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Particles over the limit are lost, not postponed. A negative maxParticles acts as 0.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    auto uni = [&] { return static_cast<float>(rng_.NextDouble()); };
    Vector3 pos, dir;
    switch (shape) {
        case ParticleShape::Sphere: {
            // Draws points in a cube until one falls inside the unit ball, which makes all
            // directions equally likely. Points too near the centre are refused because they give
            // no usable direction.
            do dir = {uni() * 2 - 1, uni() * 2 - 1, uni() * 2 - 1};
            while (dir.SqrMagnitude() > 1 || dir.SqrMagnitude() < 1e-6f);
            dir = dir.Normalized();
            pos = dir * (shapeRadius * uni());
            break;
        }
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc; without it they would crowd at
            // the centre.
            float a = uni() * 2 * kPi, r = std::sqrt(uni());
            Vector3 rim{std::cos(a) * r, std::sin(a) * r, 0};
            pos = rim * shapeRadius;
            // The clamp keeps the tangent finite. Direction leans with distance from the axis: at
            // 25 degrees a particle on the rim leaves at 25 degrees, one at the centre straight
            // ahead.
            float spread = std::tan(std::clamp(shapeAngle, 0.f, 89.f) * kDeg2Rad);
            dir = Vector3{rim.x * spread, rim.y * spread, 1}.Normalized();
            break;
        }
        case ParticleShape::Box:
            pos = {uni() - 0.5f, uni() - 0.5f, uni() - 0.5f};
            dir = Vector3::Forward();
            break;
    }
    Particle p;
    p.position = pos;
    p.velocity = dir * startSpeed;
    // World-space particles are converted once, at birth, so later movement of the object does not
    // carry them along. Local ones are converted on each draw.
    if (worldSpace) {
        p.position = GetTransform()->TransformPoint(pos);
        p.velocity = GetTransform()->TransformDirection(p.velocity);
    }
    // The minimum keeps the age / lifetime division in DrawMesh away from zero.
    p.lifetime = std::max(1e-3f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime() * simulationSpeed); }

// Existing particles move before new ones are emitted, so a new particle is first drawn at its
// starting point with age 0.
void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    // Age and move what exists.
    const Vector3 g = Vector3{0, -9.81f, 0} * gravityModifier;
    const Vector3 gLocal = worldSpace ? g : GetTransform()->InverseTransformDirection(g);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gLocal * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    // Placed after the ageing step so that particles of a stopped system still live out their
    // lives.
    if (!playing_) return;
    if (delayLeft_ > 0) {
        // Time left over from the delay is used for emission: with 0.3 s of delay and a step of
        // 0.5 s, 0.2 s remains.
        float used = std::min(delayLeft_, dt);
        delayLeft_ -= used;
        dt -= used;
        if (dt <= 0) return;
    }
    // A zero duration would make each step zero and the loop below endless.
    float len = std::max(1e-3f, duration);
    while (dt > 0 && playing_) {
        if (!burstDone_) {
            if (emissionEnabled) Emit(burstCount);
            burstDone_ = true;
        }
        // Cuts the time at the cycle's end. With duration 1, time 0.9 and dt 0.3, it runs 0.1,
        // restarts with a new burst and runs 0.2.
        float step = std::min(dt, len - time_);
        if (emissionEnabled && emissionRate > 0) {
            // Carries fractions between frames: 10 a second at 0.016 s adds 0.16 a frame, so the
            // seventh frame reaches 1.12, emits one and keeps 0.12.
            emitCarry_ += emissionRate * step;
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= n;
            Emit(n);
        }
        time_ += step;
        dt -= step;
        if (time_ >= len) {
            if (loop) {
                time_ = 0;
                burstDone_ = false;
            } else {
                time_ = len;
                playing_ = false;
            }
        }
    }
}

// ---- drawing ----

namespace {
// A borrowed pointer shared by all particle renderers; null makes DrawMesh use the main camera.
const Camera*& ViewCamera() {
    static const Camera* c = nullptr;
    return c;
}
}  // namespace

void ParticleSystemRenderer::SetViewCamera(const Camera* camera) { ViewCamera() = camera; }

const std::shared_ptr<Mesh>& ParticleSystemRenderer::DrawMesh() {
    if (!system_) system_ = GetComponent<ParticleSystem>();
    if (!system_ || system_->Particles().empty()) return NoMesh();
    const ParticleSystem& ps = *system_;
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>();
        mesh_->name = "Particles";
        mesh_->submeshes.resize(1);
    }
    Mesh& m = *mesh_;
    m.vertices.clear();
    m.normals.clear();
    m.uv.clear();
    m.colors.clear();
    m.submeshes[0].clear();
    const Camera* cam = ViewCamera() ? ViewCamera() : Camera::Main();
    Quaternion facing = cam ? cam->GetTransform()->Rotation() : Quaternion::Identity();
    Vector3 right = facing * Vector3::Right(), up = facing * Vector3::Up(), back = facing * Vector3::Back();
    const Matrix4x4& toWorld = GetTransform()->LocalToWorldMatrix();
    for (const ParticleSystem::Particle& p : ps.Particles()) {
        float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        // Half the quad's width: size 1 with endSize 0 gives 0.25 at mid-life, a quad 0.5 wide.
        float size = p.size * (1 + (ps.endSize - 1) * t) * 0.5f;
        Color c = p.color;
        if (ps.fadeOut) c.a *= 1 - t;
        Vector3 centre = ps.worldSpace ? p.position : toWorld.MultiplyPoint3x4(p.position);
        uint32_t base = static_cast<uint32_t>(m.vertices.size());
        Color32 c32 = Color32::FromColor(c.Clamped());
        const Vector3 corners[4] = {centre - right * size - up * size, centre + right * size - up * size,
                                    centre + right * size + up * size, centre - right * size + up * size};
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            m.vertices.push_back(corners[k]);
            m.normals.push_back(back);
            m.uv.push_back(uvs[k]);
            m.colors.push_back(c32);
        }
        // Corners run from lower left counter-clockwise, so the indices go backwards to wind both
        // triangles clockwise as the camera sees them.
        m.submeshes[0].insert(m.submeshes[0].end(), {base + 3, base + 2, base + 1, base + 3, base + 1, base});
    }
    // Also marks the mesh as changed, so the renderer uploads the rebuilt arrays.
    m.RecalculateBounds();
    return mesh_;
}

}  // namespace engine
