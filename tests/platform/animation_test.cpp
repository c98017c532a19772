// The named-animation player: play, queue, loop, completion, stop, skins.
#include "platform/log.h"
#include "platform/tween.h"
#include "render_fixture.h"

namespace eng::testing {
namespace {

// Gives each test a small object with one part and three animations of different lengths. The
// builders count their calls in built, which is how the tests tell a repeated turn from a single
// one, and finished names collect in completed.
class Animations : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    GameObject* root = GameObject::Create("Cat");
    GameObject* body = GameObject::Create("Body", root->transform());
    bodyRenderer = body->AddComponent<SpriteRenderer>();
    player = root->AddComponent<AnimationPlayer>();
    // The builder runs when the animation starts, and the number it returns is the length. The
    // tracked tween is separate: idle and wave track nothing and still last as long as they say.
    player->Define("appear", [this](AnimationPlayer& p) {
      ++built["appear"];
      p.Track(Tweens::Scale(p.Part("Body"), 1.2f, 0.5f));
      return 0.5f;
    });
    player->Define("idle", [this](AnimationPlayer&) {
      ++built["idle"];
      return 0.25f;
    });
    player->Define("wave", [this](AnimationPlayer&) {
      ++built["wave"];
      return 0.1f;
    });
    player->onComplete = [this](const std::string& name) { completed.push_back(name); };
  }
  void Run(float seconds) {
    // Time passes in whole frames of a sixtieth, rounded to the nearest: 0.55 seconds is 33
    // frames.
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) Engine::Step(1.0 / 60);
  }
  AnimationPlayer* player = nullptr;
  SpriteRenderer* bodyRenderer = nullptr;
  std::map<std::string, int> built;
  std::vector<std::string> completed;
};

TEST_F(Animations, PlayRunsItsLengthThenCompletes) {
  player->Play("appear");
  EXPECT_EQ(player->Current(), "appear");
  EXPECT_TRUE(player->IsPlaying());
  // Stops at 0.4 of the 0.5 seconds; the next run goes to 0.6, so the end lies clearly between the
  // two checks.
  Run(0.4f);
  EXPECT_TRUE(completed.empty());
  Run(0.2f);
  EXPECT_EQ(completed, std::vector<std::string>{"appear"});
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(built["appear"], 1);
}

TEST_F(Animations, QueuedFollowsAndALoopRepeatsWithoutCompleting) {
  player->Play("appear");
  player->Queue("idle", true);
  EXPECT_EQ(player->Current(), "appear");
  Run(0.55f);
  EXPECT_EQ(player->Current(), "idle");
  EXPECT_EQ(completed, std::vector<std::string>{"appear"});
  Run(1.0f);  // four turns of a quarter second
  EXPECT_EQ(player->Current(), "idle");
  // Each turn of a loop calls the builder again, so the count of builds is the count of turns.
  EXPECT_GE(built["idle"], 4);
  EXPECT_EQ(completed.size(), 1u);
  // A queued one follows the loop at the end of its turn.
  player->Queue("wave");
  // Half a second is enough for the rest of the idle turn, at most 0.25, and the 0.1 of wave.
  Run(0.5f);
  EXPECT_EQ(player->Current(), "");
  EXPECT_EQ(completed.back(), "wave");
}

TEST_F(Animations, QueueWhenIdlePlaysNow) {
  player->Queue("wave");
  EXPECT_EQ(player->Current(), "wave");
}

TEST_F(Animations, PlayReplacesTheCurrentAndDropsTheQueue) {
  player->Play("appear");
  player->Queue("idle");
  // Playing wave cuts appear off without reporting it complete, and idle leaves the queue without
  // being built.
  player->Play("wave");
  Run(0.2f);
  EXPECT_EQ(completed, std::vector<std::string>{"wave"});
  EXPECT_EQ(player->Current(), "");
  EXPECT_EQ(built["idle"], 0);
}

TEST_F(Animations, StopKillsTheTrackedTweens) {
  player->Play("appear");
  Run(0.1f);
  EXPECT_TRUE(Tweens::IsTweening(player->Part("Body")));
  player->Stop();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_FALSE(Tweens::IsTweening(player->Part("Body")));
  // Runs past the point where appear would have ended, to show that a stopped animation never
  // reports completion.
  Run(0.6f);
  EXPECT_TRUE(completed.empty());
}

TEST_F(Animations, OnCompleteMayStartTheNext) {
  // The player must have let go of the finished animation before it calls back. If it cleared its
  // current name afterwards, the idle started in here would be lost.
  player->onComplete = [this](const std::string& name) {
    completed.push_back(name);
    if (name == "wave") player->Play("idle");
  };
  player->Play("wave");
  Run(0.15f);
  EXPECT_EQ(player->Current(), "idle");
}

TEST_F(Animations, UnknownNamesAreLoggedAndIgnored) {
  LogCapture capture;
  player->Play("dance");
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_TRUE(capture.Contains("no animation dance"));
  EXPECT_FALSE(player->Has("dance"));
  EXPECT_TRUE(player->Has("idle"));
}

TEST_F(Animations, SkinsSwapThePartsSprites) {
  auto gold = SolidSprite(4, 4, 255, 200, 0);
  auto plain = SolidSprite(4, 4, 128, 128, 128);
  player->DefineSkin("gold", {{"Body", gold}});
  player->DefineSkin("plain", {{"Body", plain}});
  player->SetSkin("gold");
  EXPECT_EQ(bodyRenderer->sprite, gold);
  player->SetSkin("plain");
  EXPECT_EQ(bodyRenderer->sprite, plain);
  EXPECT_EQ(player->Part("Body"), bodyRenderer->transform());
  // An empty part name means the player's own transform.
  EXPECT_EQ(player->Part(""), player->transform());
  LogCapture capture;
  // A skin may name a part the object lacks: that is logged and does not stop the test.
  player->DefineSkin("broken", {{"Tail", gold}});
  player->SetSkin("broken");
  EXPECT_TRUE(capture.Contains("missing part Tail"));
}

}  // namespace
}  // namespace eng::testing
