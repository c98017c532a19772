// The stand-ins' own screens, on a 1080x1920 headless world: the rewarded overlay counts down,
// earns its reward only at zero and closes by its button; the consent form answers once by its
// buttons. Pictures of both go to $PLIVANE_SCREENSHOTS (default screenshots/) for people to see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/sdk/ad_overlay.h"
#include "platform/sdk/consent_form.h"
#include "support/test_world.h"

namespace {

test::TestWorldOptions Phone() {
  test::TestWorldOptions o;
  o.width = 1080;
  o.height = 1920;
  return o;
}

// Draws a frame of its own before saving, so the picture shows the state at the moment of the
// call. An empty environment variable counts as unset. The ASSERT leaves only this function, and
// the calling test goes on.
void Shot(const std::string& name) {
  const char* env = std::getenv("PLIVANE_SCREENSHOTS");
  std::filesystem::path dir = env && *env ? env : "screenshots";
  std::filesystem::create_directories(dir);
  auto* renderer = eng::Engine::GetRenderer();
  ASSERT_NE(renderer, nullptr);
  eng::RenderSystem::RenderFrame(*renderer);
  EXPECT_TRUE(renderer->SaveScreenshot((dir / (name + ".png")).string()));
}

TEST(SdkOverlay, RewardedCountDownEarnsOnlyAtZeroAndClosesByItsButton) {
  test::TestWorld world(Phone());
  int clicks = 0, rewards = 0, closes = 0;
  eng::sdk::AdOverlayOptions options;
  options.picture = "Levels/Level_3/demo.png";
  options.seconds = 5;
  eng::sdk::AdOverlay::Open(options, {[&] { ++clicks; }, [&] { ++rewards; }, [&] { ++closes; }});
  world.StepSeconds(2);
  auto* overlay = eng::sdk::AdOverlay::Current();
  ASSERT_NE(overlay, nullptr);
  // 5 seconds less the 2 stepped leaves 3, and the tolerance allows for whole frames not adding up
  // exactly.
  EXPECT_NEAR(overlay->Remaining(), 3, 0.1);
  Shot("services_rewarded_overlay");
  // Tapping the advert reports a click but must not bring the reward forward.
  world.TapObject("AdOverlay/Card/PlayButton");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(rewards, 0);
  // 2 + 3.2 = 5.2 seconds, just past the 5 second countdown.
  world.StepSeconds(3.2);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(overlay->RewardEarned());
  Shot("services_rewarded_overlay_earned");
  world.TapObject("AdOverlay/CloseButton");
  world.StepFrames(2);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(eng::sdk::AdOverlay::Current(), nullptr);
}

TEST(SdkOverlay, ClosingEarlyEarnsNothing) {
  test::TestWorld world(Phone());
  int rewards = 0, closes = 0;
  eng::sdk::AdOverlay::Open({"", 5, true}, {nullptr, [&] { ++rewards; }, [&] { ++closes; }});
  world.StepSeconds(1);
  world.TapObject("AdOverlay/CloseButton");
  // 1 + 6 = 7 seconds, beyond the full countdown, so a timer that went on running after the close
  // would show up as a reward.
  world.StepSeconds(6);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
}

TEST(SdkOverlay, ConsentFormAnswersOnceByItsButtons) {
  // Each answer gets its own world, so the second form starts with nothing left from the first.
  for (bool accept : {true, false}) {
    test::TestWorld world(Phone());
    std::vector<bool> answers;
    eng::sdk::ConsentForm::Open([&](bool a) { answers.push_back(a); });
    world.StepFrames(2);
    if (accept) Shot("services_consent_form");
    world.TapObject(accept ? "ConsentForm/Window/AcceptButton" : "ConsentForm/Window/DeclineButton");
    // Frames after the tap give a repeated answer the chance to appear; the vector would then hold
    // two entries.
    world.StepFrames(2);
    EXPECT_EQ(answers, std::vector<bool>{accept});
    EXPECT_EQ(eng::sdk::ConsentForm::Current(), nullptr);
  }
}

}  // namespace
