/*
 * Runs particle systems through fixed frames of 1/60 s and counts what is alive, so expected
 * numbers follow from frames, rate, burst and lifetime. A new system is already playing, so tests
 * that depend on exact counts stop or clear it, change its settings and then call Play.
 */
#include "engine/render/ParticleSystem.h"
#include "support/EngineHarness.h"

#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem* Make(const std::string& name, Transform* parent = nullptr) {
        auto* o = SceneObject::Create(name);
        // The false keeps the local position, rotation and scale instead of the world ones.
        if (parent) o->GetTransform()->SetParent(parent, false);
        auto* p = o->AddComponent<ParticleSystem>();
        return p;
    }
    testing_support::EngineHarness h;  // 1/60 s frames
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAfterTheDelayAndGetsARenderer) {
    ParticleSystem* p = Make("Fx");
    EXPECT_NE(p->GetComponent<ParticleSystemRenderer>(), nullptr);
    p->Stop();
    p->Clear();
    p->emissionRate = 30;
    p->startDelay = 0.5f;
    // Longer than the whole test, so no particle dies and the count equals what was emitted.
    p->startLifetime = 10;
    p->Play();
    h.RunFrames(30);  // the delay
    EXPECT_EQ(p->ParticleCount(), 0);
    h.RunFrames(60);
    // 60 frames are one second at 30 per second; the margin of 1 covers a particle that falls on
    // the boundary.
    EXPECT_NEAR(p->ParticleCount(), 30, 1);
    p->simulationSpeed = 2;
    h.RunFrames(60);
    // At double speed the next second counts as two and adds 60 to the 30.
    EXPECT_NEAR(p->ParticleCount(), 90, 2);
}

TEST_F(ParticleSystemTest, OneShotStopsAfterItsDurationAndParticlesLiveOut) {
    ParticleSystem* p = Make("Burst");
    p->Stop(true, true);
    p->loop = false;
    p->duration = 0.5f;
    p->emissionRate = 0;
    p->burstCount = 12;
    p->startLifetime = 1;
    p->Play();
    h.RunFrames(1);
    EXPECT_EQ(p->ParticleCount(), 12);
    // 37 frames are about 0.62 s: emission ended at 0.5 s, but particles with a lifetime of 1 s
    // are still there. The system stays alive until they are gone, which 67 frames, about 1.12 s,
    // make sure of.
    h.RunFrames(36);  // past the duration, inside the lifetime
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->IsAlive());
    h.RunFrames(30);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
}

TEST_F(ParticleSystemTest, LoopingRestartsBurstsEachCycle) {
    ParticleSystem* p = Make("Loop");
    p->Stop(true, true);
    p->loop = true;
    p->duration = 0.5f;
    p->emissionRate = 0;
    p->burstCount = 5;
    p->startLifetime = 10;
    p->Play();
    h.RunFrames(61);  // 1.0166 s: bursts at 0, 0.5 and 1.0
    EXPECT_EQ(p->ParticleCount(), 15);
}

TEST_F(ParticleSystemTest, StopAndPlayReachChildren) {
    ParticleSystem* parent = Make("Parent");
    ParticleSystem* child = Make("Child", parent->GetTransform());
    parent->Stop(true);
    EXPECT_FALSE(parent->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    // With false the call stays on this system; with true it also reaches the child.
    parent->Play(false);
    EXPECT_TRUE(parent->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    parent->Play(true);
    EXPECT_TRUE(child->IsPlaying());
    parent->Pause(true);
    EXPECT_TRUE(child->IsPaused());
    int before = child->ParticleCount();
    h.RunFrames(10);
    EXPECT_EQ(child->ParticleCount(), before);
}

TEST_F(ParticleSystemTest, EmissionDisabledEmitsNothing) {
    ParticleSystem* p = Make("Quiet");
    p->Clear();
    p->emissionEnabled = false;
    h.RunFrames(60);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_TRUE(p->IsPlaying());
    // Emit works by hand even while emission is switched off.
    p->Emit(3);
    EXPECT_EQ(p->ParticleCount(), 3);
}

}  // namespace
