// Particle counts over time: bursts, continuous emission, loops, lifetimes, self-cleaning, and
// the same sparkle for the same seed.
#include "platform/time.h"
#include "render_fixture.h"

namespace eng::testing {
namespace {

// Steps the engine through simulated time and checks how many particles are alive, where they are
// and how they look. Tests configure an emitter while its object is inactive, activate it, then
// advance in fixed steps of 1/60 s, so results do not depend on the machine's speed. Expected
// counts follow from burst size, rate, duration and lifetime.
class Particles : public RenderTest {
 protected:
  // An emitter configured before it wakes (its object starts inactive).
  ParticleEmitter* MakeEmitter(const std::function<void(ParticleEmitter&)>& configure) {
    GameObject* o = GameObject::Create("Sparkles");
    o->SetActive(false);
    auto* e = o->AddComponent<ParticleEmitter>();
    configure(*e);
    // Activation is what wakes the emitter, so the settings must be in place by now. A burst
    // appears here at once, before any step, which is why tests can count it straight away.
    o->SetActive(true);
    return e;
  }
  void Run(float seconds) {
    // Rounds instead of truncating, so a product just under a whole number does not lose a frame;
    // 0.75 s gives 45 steps.
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) Engine::Step(1.0 / 60);
  }
};

TEST_F(Particles, BurstAtPlayLivesItsLifetime) {
  auto* e = MakeEmitter([](ParticleEmitter& e) {
    e.burstCount = 20;
    e.lifetime = {1, 1};
  });
  EXPECT_EQ(e->Particles().size(), 20u);
  Run(0.5f);
  EXPECT_EQ(e->Particles().size(), 20u);
  EXPECT_FALSE(e->Particles().empty() && e->IsAlive());
  // Brings the total to 1.1 s, a little past the 1 s lifetime, so the check does not hang on the
  // exact frame of death.
  Run(0.6f);
  EXPECT_EQ(e->Particles().size(), 0u);
  EXPECT_FALSE(e->IsAlive());
}

TEST_F(Particles, ContinuousEmissionFollowsTheRateWithinTheDuration) {
  auto* e = MakeEmitter([](ParticleEmitter& e) {
    e.burstCount = 0;
    e.rateOverTime = 30;
    e.duration = 2;
    e.lifetime = {10, 10};
  });
  EXPECT_EQ(e->Particles().size(), 0u);
  Run(1);
  EXPECT_NEAR(static_cast<int>(e->Particles().size()), 30, 1);
  // Only 1 s of the 2 s duration is left, so 30 more particles come, not 45. The 10 s lifetime
  // keeps them all alive, making the live count equal the number emitted.
  Run(1.5f);
  EXPECT_NEAR(static_cast<int>(e->Particles().size()), 60, 1);  // emission stopped at 2 s
  EXPECT_TRUE(e->IsAlive());                                    // still particles in the air
}

TEST_F(Particles, LoopBurstsEveryCycleUntilStopped) {
  auto* e = MakeEmitter([](ParticleEmitter& e) {
    e.loop = true;
    e.duration = 1;
    e.burstCount = 5;
    e.lifetime = {0.5f, 0.5f};
  });
  EXPECT_EQ(e->Particles().size(), 5u);
  Run(0.75f);
  EXPECT_EQ(e->Particles().size(), 0u);
  // At 1.25 s the second burst is 0.25 s old, still within its 0.5 s lifetime.
  Run(0.5f);  // past 1 s: the second cycle's burst
  EXPECT_EQ(e->Particles().size(), 5u);
  e->Stop();
  // Ends at 3.25 s, when a burst from 3 s would still be alive, so a count of zero shows that
  // looping stopped.
  Run(2);
  EXPECT_EQ(e->Particles().size(), 0u);
  EXPECT_FALSE(e->IsAlive());
  e->Play();
  EXPECT_EQ(e->Particles().size(), 5u);
  e->Stop(true);
  EXPECT_EQ(e->Particles().size(), 0u);
}

TEST_F(Particles, PlayOnAwakeOffWaitsForPlay) {
  auto* e = MakeEmitter([](ParticleEmitter& e) { e.playOnAwake = false; });
  Run(0.2f);
  EXPECT_FALSE(e->IsAlive());
  e->Emit(3);
  EXPECT_EQ(e->Particles().size(), 3u);
}

TEST_F(Particles, DestroyWhenDoneRemovesTheObject) {
  auto* e = MakeEmitter([](ParticleEmitter& e) {
    e.burstCount = 4;
    e.lifetime = {0.3f, 0.3f};
    e.duration = 0.1f;  // emitting ends at 0.1 s; the last particle dies at 0.3 s
    e.destroyWhenDone = true;
  });
  // The emitter pointer is no use once its object is destroyed; this reference can still be tested
  // then.
  Ref<GameObject> object(e->gameObject());
  // At 0.2 s emission is over but particles remain, so the object must stay.
  Run(0.2f);
  EXPECT_TRUE(object);
  Run(0.3f);
  EXPECT_FALSE(object);
}

TEST_F(Particles, GravityPullsDownAndSpinTurns) {
  auto* e = MakeEmitter([](ParticleEmitter& e) {
    e.burstCount = 1;
    e.speed = {0, 0};
    e.gravity = 10;
    e.lifetime = {5, 5};
    e.angularVelocity = {90, 90};
  });
  Run(1);
  ASSERT_EQ(e->Particles().size(), 1u);
  const auto& p = e->Particles()[0];
  EXPECT_NEAR(p.velocity.y, -10, 0.01f);
  // The exact fall is 10 / 2 = 5 units. Stepping at 1/60 s can shift that by about 0.08, hence the
  // wider tolerance.
  EXPECT_NEAR(p.position.y, -5, 0.2f);  // stepped at 1/60 s
  EXPECT_NEAR(p.rotation, 90, 0.01f);
}

TEST_F(Particles, SameSeedSameSparkle) {
  auto configure = [](ParticleEmitter& e) {
    e.burstCount = 10;
    e.randomColors = {eng::Color::Red(), eng::Color::White()};
    e.spawnArea = {1, 1};
  };
  Random::Seed(42);
  auto first = MakeEmitter(configure)->Particles();
  // Making the first emitter used up random numbers, so the seed must be set again to replay the
  // same sequence.
  Random::Seed(42);
  auto second = MakeEmitter(configure)->Particles();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, second[i].position);
    EXPECT_EQ(first[i].velocity, second[i].velocity);
    EXPECT_EQ(first[i].tint, second[i].tint);
  }
}

TEST_F(Particles, EmissionFollowsTheEmitterAndDrawsWithColourOverLife) {
  MakeCamera();
  auto* e = MakeEmitter([](ParticleEmitter& e) {
    e.burstCount = 1;
    e.speed = {0, 0};
    e.size = {0.4f, 0.4f};
    e.lifetime = {1, 1};
    e.sizeOverLifeShrink = false;
    e.angularVelocity = {0, 0};
    e.colorOverLife = {{0, 1, 0, 1}, {0, 0, 1, 1}};
    e.sprite = SolidSprite(8, 8, 255, 255, 255);
  });
  (void)e;
  Frame f = Draw();
  EXPECT_TRUE(f.At(100, 100).Near(0, 255, 0)) << f.At(100, 100);  // green at birth
  EXPECT_TRUE(f.At(70, 100).Near(0, 0, 0));
  EXPECT_EQ(RenderSystem::LastFrameStats().particles, 1);
  Run(0.5f);
  f = Draw();
  // Half of a 1 s life mixes green and blue equally, about 128 each; the tolerance allows for
  // being a frame or so off.
  EXPECT_TRUE(f.At(100, 100).Near(0, 128, 128, 6)) << f.At(100, 100);  // halfway to blue

  auto* moved = MakeEmitter([](ParticleEmitter& e) {
    e.burstCount = 1;
    e.speed = {0, 0};
    e.spawnArea = {0, 0};
  });
  // Clears the burst made on activation, before the move, so that index 0 below is the particle
  // emitted at the new position.
  moved->Stop(true);
  moved->transform()->SetPosition({3, 4, 0});
  moved->Emit(1);
  EXPECT_NEAR(moved->Particles()[0].position.x, 3, 1e-4f);
  EXPECT_NEAR(moved->Particles()[0].position.y, 4, 1e-4f);
}

}  // namespace
}  // namespace eng::testing
