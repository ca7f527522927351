#pragma once
// Simple CPU particles: emitted from a shape at a rate, flying straight
// with gravity, shrinking or fading over their life, drawn as camera-facing
// quads by the ParticleSystemRenderer on the same object (added on wake
// when missing, with a "Particles/Alpha Blended" material).
//
// Template form:
//   {"type": "engine.ParticleSystem", "duration": 1, "loop": false,
//    "startDelay": 0, "startLifetime": 0.8, "startSpeed": 2, "startSize": 0.3,
//    "startColor": [1, 0.9, 0.6, 1], "gravityModifier": 0, "simulationSpeed": 1,
//    "playOnAwake": true, "maxParticles": 200, "emissionEnabled": true,
//    "emissionRate": 30, "burstCount": 0, "shape": "Cone", "shapeRadius": 0.2,
//    "shapeAngle": 25, "endSize": 1, "fadeOut": true, "worldSpace": false}
//   {"type": "engine.ParticleSystemRenderer", "materials": {"shader": "Particles/Additive"}}
// shape: "Sphere", "Cone" (along the object's forward, +z), "Box" (unit
// box); endSize scales the size at the end of a life; burstCount particles
// come out at once when each cycle starts. Time runs on scaled game time
// times simulationSpeed.
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class Camera;

enum class ParticleShape { Sphere, Cone, Box };

class ParticleSystem : public Component {
public:
    float duration = 5;
    bool loop = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    float gravityModifier = 0;
    float simulationSpeed = 1;
    bool playOnAwake = true;
    int maxParticles = 1000;
    bool emissionEnabled = true;
    float emissionRate = 10;  // particles a second
    int burstCount = 0;
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1;
    float shapeAngle = 25;
    float endSize = 1;
    bool fadeOut = true;
    bool worldSpace = false;

    struct Particle {
        Vector3 position, velocity;
        float age = 0, lifetime = 1, size = 1;
        Color color;
    };

    // Play and Stop reach the particle systems below this object too when
    // withChildren is set (inactive ones excluded).
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives (or vanish at once
    // with clear).
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    bool IsStopped() const { return !playing_ && particles_.empty(); }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    float PlaybackTime() const { return time_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Advances the simulation by `seconds` of its own time.
    void Simulate(float seconds);

    void Awake() override;
    void Update() override;

private:
    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn fn);
    void EmitOne();
    bool playing_ = false, paused_ = false;
    float time_ = 0;        // time within the current cycle, after the delay
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    bool burstDone_ = false;
    std::vector<Particle> particles_;
    SeededRandom rng_{0x5eed};
};

class ParticleSystemRenderer : public Renderer {
public:
    const std::shared_ptr<Mesh>& DrawMesh() override;
    Matrix4x4 RenderMatrix() const override { return Matrix4x4::Identity(); }
    bool FacesCamera() const override { return true; }
    // The camera the quads face while drawing (set by the render system).
    static void SetViewCamera(const Camera* camera);

private:
    Ref<ParticleSystem> system_;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
