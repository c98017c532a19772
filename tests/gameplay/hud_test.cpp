// The timer's text and colours, star thresholds, the hint button's rules, the
// hint's hand timeline, the wrong-mark threshold, the background and the preview.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "core/use_profile.h"
#include "gameplay/gameplay_fixture.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/particle_emitter.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace {

using namespace gptest;
using plv::StateGame;
using plv::UIGameController;
using plv::UseProfile;

TEST(GameplayHud, TimerTextAndColour) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  auto* hud = w.hud();
  struct Case {
    int t;
    const char* text;
    bool red;
  };
  const Case cases[] = {{600, "10:00", false}, {180, "03:00", false}, {65, "01:05", false},
                        {6, "00:06", false},   {5, "00:05", true},    {4, "00:04", true},
                        {0, "00:00", true},    {63, "01:03", false},  {-1, "00:00", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    hud->SetTimeRemainText(c.t);
    EXPECT_EQ(hud->timeRemainText->text, c.text);
    EXPECT_EQ(hud->timeRemainText->color == (eng::Color{1, 0, 0, 1}), c.red);
    if (!c.red) {
      EXPECT_EQ(hud->timeRemainText->color, w.config->blueColor);
    }
  }
  // The shake ends with the scale back at 1.
  hud->SetTimeRemainText(3);
  w.StepSeconds(0.5);
  EXPECT_EQ(hud->timeRemainText->transform()->localScale(), eng::Vec3::One());
}

TEST(GameplayHud, StarThresholds) {
  EXPECT_EQ(UIGameController::StarCount(0.0f), 0);
  EXPECT_EQ(UIGameController::StarCount(0.29f), 0);
  EXPECT_EQ(UIGameController::StarCount(0.3f), 1);
  EXPECT_EQ(UIGameController::StarCount(0.6f), 2);
  EXPECT_EQ(UIGameController::StarCount(0.79f), 2);
  EXPECT_EQ(UIGameController::StarCount(0.8f), 3);
  EXPECT_EQ(UIGameController::StarCount(1.0f), 3);
}

TEST(GameplayHud, HintButtonDecisions) {
  struct Case {
    bool showing, playing, empty, free;
    int items;
    UIGameController::HintChoice decision;
  };
  using enum UIGameController::HintChoice;
  const Case cases[] = {
      {true, true, false, true, 3, Nothing},           {false, false, false, true, 3, Nothing},
      {false, true, true, true, 3, Nothing},           {false, true, false, true, 0, FreeHint},
      {false, true, false, false, 2, PaidHint},        {false, true, false, false, 0, MoreHintsPopUp},
      {false, true, false, false, -1, MoreHintsPopUp},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UIGameController::HintDecision(c.showing, c.playing, c.empty, c.free, c.items), c.decision);
}

TEST(GameplayHud, HintButtonChargesOrOpensThePopUp) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  auto* hud = w.hud();
  EXPECT_FALSE(hud->moreHintObject->activeSelf() == false && UseProfile::HintItem() <= 0);
  // No hint left: the pop-up, nothing charged, no hint.
  hud->OnHintButtonClicked();
  EXPECT_EQ(w.bridges.popups->moreHint, 1);
  EXPECT_FALSE(w.gc()->isShowingHint);
  // Two hints: one is taken and the badge follows the event.
  UseProfile::SetHintItem(2);
  EXPECT_EQ(hud->hintCountText->text, "2");
  EXPECT_TRUE(hud->hintCountText->transform()->parent()->gameObject()->activeSelf());
  EXPECT_FALSE(hud->moreHintObject->activeSelf());
  hud->OnHintButtonClicked();
  EXPECT_EQ(UseProfile::HintItem(), 1);
  EXPECT_TRUE(w.gc()->isShowingHint);
  // While it shows, the button does nothing.
  hud->OnHintButtonClicked();
  EXPECT_EQ(UseProfile::HintItem(), 1);
  // Outside Playing it does nothing either.
  w.StepSeconds(7);
  w.gc()->PauseForPopUp();
  hud->OnHintButtonClicked();
  EXPECT_EQ(UseProfile::HintItem(), 1);
  w.gc()->ResumeFromPopUp();
}

TEST(GameplayHud, LevelOneHintsAreFreeAndItsBadgeHidden) {
  GameplayWorld w;
  auto* hud = w.hud();
  EXPECT_FALSE(hud->hintCountText->transform()->parent()->gameObject()->activeSelf());
  EXPECT_FALSE(hud->moreHintObject->activeSelf());
  w.StepSeconds(7);
  hud->OnHintButtonClicked();
  EXPECT_TRUE(w.gc()->isShowingHint);
  EXPECT_EQ(UseProfile::HintItem(), 0);
  EXPECT_EQ(w.bridges.popups->moreHint, 0);
}

TEST(GameplayHud, HintHandTimeline) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  UseProfile::SetHintItem(1);
  auto* hud = w.hud();
  plv::Piece* piece = w.strip()->GetOnePieceNotDone();
  hud->OnHintButtonClicked();
  // The strip scrolls (0.35 s delay + up to 1 s) before the hand starts; wait for it.
  w.WaitUntil([&] { return hud->handTransform->gameObject()->activeSelf(); }, 120, "the hand");
  EXPECT_TRUE(w.gc()->isShowingHint);
  w.StepSeconds(0.6);
  eng::Vec3 first = hud->handTransform->position();
  w.StepSeconds(1.2);
  eng::Vec3 target = eng::Camera::main()->WorldToScreenPoint(piece->objectTarget->transform()->position());
  EXPECT_NEAR(hud->handTransform->position().x, target.x, 2.0);
  EXPECT_NEAR(hud->handTransform->position().y, target.y, 2.0);
  EXPECT_GT(std::fabs(first.y - target.y), 50) << "the hand started at the piece";
  // The third pass frees the button (4 s); the blink starts at 6 s.
  w.StepSeconds(2.3);
  EXPECT_FALSE(w.gc()->isShowingHint);
  EXPECT_TRUE(hud->handTransform->gameObject()->activeSelf());
  w.StepSeconds(2.1);
  EXPECT_FALSE(hud->handTransform->gameObject()->activeSelf());
  eng::SpriteRenderer* glow = piece->objectTarget->Highlight();
  EXPECT_TRUE(eng::Tweens::IsTweening(glow));
  // A second hint on the same target does not stack a second endless blink (F13).
  UseProfile::SetHintItem(1);
  hud->OnHintButtonClicked();
  w.StepSeconds(8);
  EXPECT_EQ(eng::Tweens::Kill(glow), 1);
}

// One hand pass, frame by frame: the hand waits 0.5 s on the piece, glides to the target in
// a straight line at an even pace for 1 s, and then holds there. The share of the way covered
// is measured against the target's screen point of the same frame, since the hint's camera
// move may still be carrying the target.
TEST(GameplayHud, HintHandGlidesToTheTargetInOneSecond) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  UseProfile::SetHintItem(1);
  auto* hud = w.hud();
  plv::Piece* piece = w.strip()->GetOnePieceNotDone();
  hud->OnHintButtonClicked();
  ASSERT_TRUE(w.WaitUntil([&] { return hud->handTransform->gameObject()->activeSelf(); }, 120, "the hand"));
  eng::Vec2 start = hud->handTransform->position().xy();
  std::vector<float> share;  // per frame from the hand showing
  for (int frame = 0; frame < 120; ++frame) {
    w.StepFrames(1);
    eng::Vec2 end = eng::Camera::main()->WorldToScreenPoint(piece->objectTarget->transform()->position());
    eng::Vec2 way = end - start, done = hud->handTransform->position().xy() - start;
    ASSERT_GT(way.x * way.x + way.y * way.y, 100 * 100) << "the target lies well away from the piece";
    share.push_back((done.x * way.x + done.y * way.y) / (way.x * way.x + way.y * way.y));
  }
  int glide = 0;
  while (glide < static_cast<int>(share.size()) && share[static_cast<size_t>(glide)] < 1e-3f) ++glide;
  EXPECT_NEAR(glide, 29, 2) << "the hand waits 0.5 s on the piece";
  ASSERT_LT(glide + 84, static_cast<int>(share.size()));
  for (int n = 0; n < 59; ++n)
    EXPECT_NEAR(share[static_cast<size_t>(glide + n)], (n + 1) / 60.f, 0.02f)
        << "frame " << n << " of the glide";
  for (int n = 59; n < 84; ++n)
    EXPECT_NEAR(share[static_cast<size_t>(glide + n)], 1.f, 0.02f) << "frame " << n << ": at the target";
}

TEST(GameplayHud, DraggingTheHintedPieceEndsTheHintWithoutBlink) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  UseProfile::SetHintItem(1);
  auto* hud = w.hud();
  plv::Piece* piece = w.strip()->GetOnePieceNotDone();
  hud->OnHintButtonClicked();
  w.WaitUntil([&] { return hud->handTransform->gameObject()->activeSelf(); }, 120, "the hand");
  w.WaitUntil([&] { return w.camera()->canDrag; }, 120, "the hint's camera move");
  ASSERT_TRUE(w.DragPieceTo(piece, piece->objectTarget->transform()->position()));
  EXPECT_TRUE(piece->isDone);
  w.StepSeconds(2.1);
  EXPECT_FALSE(w.gc()->isShowingHint);
  EXPECT_FALSE(hud->handTransform->gameObject()->activeSelf());
  EXPECT_FALSE(eng::Tweens::IsTweening(piece->objectTarget->Highlight()));
}

TEST(GameplayHud, WrongMarkOnlyAboveTheStrip) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  auto* hud = w.hud();
  float top = hud->GetTopScroll();
  // The marker is 300 reference pixels above the bottom: its world y through the camera.
  eng::Vec3 marker = eng::Camera::main()->ScreenToWorldPoint({540, 300});
  EXPECT_NEAR(top, marker.y, 0.05);
  hud->SpawnWrongImage({0, top, 0});
  EXPECT_FALSE(w.Find("WrongImage"));
  hud->SpawnWrongImage({0, top + 0.01f, 0});
  EXPECT_TRUE(w.Find("WrongImage"));
}

TEST(GameplayHud, BackgroundLoadsAndAFailureKeepsTheTemplates) {
  {
    SceneOptions o;
    o.levelId = 3;
    GameplayWorld w(o);
    EXPECT_TRUE(w.hud()->backgroundLoaded);
    EXPECT_NE(w.hud()->backgroundImage->sprite->texture->path.find("background_2"), std::string::npos);
  }
  {
    eng::LogCapture log;
    SceneOptions o;
    o.levelId = 3;
    o.beforeScene = [] { eng::AssetStore::SetTestFailure("Background/background_2.png", "disk on fire"); };
    GameplayWorld w(o);
    EXPECT_FALSE(w.hud()->backgroundLoaded);
    EXPECT_TRUE(w.hud()->backgroundImage->sprite) << "the template's background stays";
    EXPECT_TRUE(log.Contains("Failed to load sprite: Background/background_2.png\nError: disk on fire"));
    EXPECT_EQ(w.gc()->gameState, StateGame::Playing) << "the level still starts";
  }
}

// The level's background covers the window at its own shape, also after the window changes
// shape in the middle of the level.
TEST(GameplayHud, TheBackgroundCoversTheWindowAfterAResize) {
  SceneOptions o;
  o.width = 540;
  o.height = 960;
  o.levelId = 3;
  GameplayWorld w(o);
  ASSERT_TRUE(w.hud()->backgroundLoaded);
  eng::Image* image = w.hud()->backgroundImage.get();
  for (eng::Vec2 size :
       {eng::Vec2{1920, 1080}, eng::Vec2{320, 480}, eng::Vec2{1440, 3200}, eng::Vec2{400, 900}}) {
    eng::Engine::SetScreenSize(size);
    w.StepFrames(2);
    const std::string shape = std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
    eng::Rect box = image->rectTransform()->WorldRect();
    // The background canvas: the whole window.
    eng::Rect screen = image->transform()->parent()->gameObject()->rectTransform()->WorldRect();
    const float slack = 0.01f * std::max(screen.w, screen.h);
    EXPECT_LE(box.x, screen.x + slack) << shape;
    EXPECT_LE(box.y, screen.y + slack) << shape;
    EXPECT_GE(box.xMax(), screen.xMax() - slack) << shape;
    EXPECT_GE(box.yMax(), screen.yMax() - slack) << shape;
  }
}

// Level 3 plays on background 2; its finished-picture preview keeps the scene's own background.
TEST(GameplayHud, ThePreviewLoadsNoBackground) {
  SceneOptions o;
  o.levelId = 3;
  o.preview = true;
  GameplayWorld w(o);
  w.StepSeconds(1);  // time enough for a load, were one asked for
  EXPECT_FALSE(w.hud()->backgroundLoaded);
  ASSERT_TRUE(w.hud()->backgroundImage->sprite) << "the template's background stays";
  EXPECT_EQ(w.hud()->backgroundImage->sprite->texture->path.find("background_2"), std::string::npos);
  EXPECT_TRUE(w.hud()->closePreviewLevelButton->gameObject()->activeSelf());
}

TEST(GameplayHud, StarsFlyInOnPlacementsAndEveryReachedStarShows) {
  SceneOptions o;
  o.levelId = 1;  // 6 stickers: 2 placements reach 1 star, 4 reach 2, 5 reach 3
  GameplayWorld w(o);
  auto* hud = w.hud();
  for (int placed = 1; placed <= 5; ++placed) {
    w.strip()->CompleteOnePiece();
    w.StepSeconds(1.1);
  }
  w.StepSeconds(3);
  EXPECT_EQ(hud->currentStar, 3);
  EXPECT_TRUE(hud->star1->activeSelf());
  EXPECT_TRUE(hud->star2->activeSelf());
  EXPECT_TRUE(hud->star3->activeSelf());
  EXPECT_NEAR(hud->levelProcessImage->fillAmount, 5.f / 6, 1e-3);
}

TEST(GameplayHud, AJumpOfTwoStarsShowsBoth) {
  SceneOptions o;
  o.levelId = 2;
  GameplayWorld w(o);
  auto* hud = w.hud();
  // A jump from 0 straight to 0.7 (two stars) with the target of a placement.
  hud->SetLevelProcess(false, 0.7f, w.level()->AllTargets()[0]);
  w.StepSeconds(3);
  EXPECT_TRUE(hud->star1->activeSelf());
  EXPECT_TRUE(hud->star2->activeSelf());
  EXPECT_FALSE(hud->star3->activeSelf());
}

}  // namespace

namespace {

// A praise word over the picture's highest sticker stays below the title, timer and stars
// through its whole rise, zoomed out and zoomed in alike.
TEST(GameplayHud, PraiseWordsStayBelowTheTopPlates) {
  for (bool zoomedIn : {false, true}) {
    SCOPED_TRACE(zoomedIn ? "zoomed in" : "zoomed out");
    SceneOptions o;
    o.levelId = 1;
    GameplayWorld w(o);
    w.StepSeconds(1);
    auto* hud = w.hud();
    float bottom = 0, top = 1;
    hud->ClearBand(bottom, top);
    float ceiling = top * o.height;
    ASSERT_LT(top, 0.95f);
    auto targets = w.level()->AllTargets();
    plv::ObjectTarget* highest = *std::max_element(targets.begin(), targets.end(), [](auto* a, auto* b) {
      return a->transform()->position().y < b->transform()->position().y;
    });
    if (zoomedIn) {
      // The player has brought the top of the picture into view up close.
      auto* cam = w.camera();
      cam->_camera->orthographicSize = cam->minZoom;
      cam->SetClampPos();
      cam->transform()->SetPosition({highest->transform()->position().x, cam->maxY, -10});
      cam->SetClampPos();
      w.StepFrames(1);
    }
    hud->SetLevelProcess(false, 0.1f, highest);
    auto words = eng::FindObjectsOfType<plv::PraiseWord>();
    ASSERT_EQ(words.size(), 1u);
    plv::PraiseWord* word = words[0];
    eng::Text* text = word->text.get();
    ASSERT_NE(text, nullptr);
    float highestTop = 0;
    for (int frame = 0; frame < 60 && word && !word->IsDestroyed(); ++frame) {
      float scale = word->gameObject()->rectTransform()->lossyScale().y;
      float half =
          std::min(text->PreferredSize().y, word->gameObject()->rectTransform()->size().y) * 0.5f * scale;
      highestTop = std::max(highestTop, word->transform()->position().y + half);
      w.StepFrames(1);
    }
    EXPECT_GT(highestTop, 0);
    EXPECT_LE(highestTop, ceiling + 1);
  }
}

}  // namespace

namespace {

bool Overlaps(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The "Pinch to zoom" bubble and the idle prompt never cover a shadow still waiting for its
// sticker, nor each other, wherever the player has moved the picture to.
TEST(GameplayHud, TutorialBubblesStayClearOfTheOpenTargets) {
  SceneOptions o;
  o.levelId = 1;
  GameplayWorld w(o);
  w.StepSeconds(1);
  auto* cam = w.camera();
  auto* zoom = w.gc()->tutZoomController->gameObject();
  auto* prompt = w.gc()->tutHintController->hintObject.get();
  ASSERT_NE(prompt, nullptr);
  for (plv::ObjectTarget* target : w.level()->AllTargets()) {
    if (target->IsDone() || !target->shadow->gameObject()->activeInHierarchy()) continue;
    SCOPED_TRACE(target->gameObject()->name);
    // Zoomed in with this target where the zoom bubble stands.
    cam->_camera->orthographicSize = (cam->minZoom + cam->maxZoom) / 2;
    cam->SetClampPos();
    zoom->SetActive(false);
    w.gc()->showZoomTut = false;
    w.gc()->CheckAndShowZoomTut();
    prompt->SetActive(true);
    eng::Vec2 bubble = zoom->rectTransform()->WorldRect().Center();
    eng::Vec3 under = cam->_camera->ScreenToWorldPoint(bubble);
    eng::Vec3 p = cam->transform()->position(), t = target->transform()->position();
    cam->transform()->SetPosition({p.x + t.x - under.x, p.y + t.y - under.y, p.z});
    w.StepFrames(2);
    ASSERT_TRUE(zoom->activeInHierarchy());
    eng::Rect zoomRect = zoom->rectTransform()->WorldRect(),
              promptRect = prompt->rectTransform()->WorldRect();
    EXPECT_FALSE(Overlaps(zoomRect, promptRect)) << "the two bubbles";
    for (plv::ObjectTarget* open : w.level()->AllTargets()) {
      if (open->IsDone() || !open->shadow->gameObject()->activeInHierarchy()) continue;
      eng::Rect b = open->shadow->bounds();
      eng::Vec2 lo = cam->_camera->WorldToScreenPoint({b.x, b.y, 0});
      eng::Vec2 hi = cam->_camera->WorldToScreenPoint({b.xMax(), b.yMax(), 0});
      eng::Rect shadow{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
      EXPECT_FALSE(Overlaps(zoomRect, shadow)) << "zoom bubble over " << open->gameObject()->name;
      EXPECT_FALSE(Overlaps(promptRect, shadow)) << "prompt over " << open->gameObject()->name;
    }
  }
}

}  // namespace

namespace {

struct SparkleCase {
  int width, height;
};
void PrintTo(const SparkleCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }
std::string SparkleCaseName(const ::testing::TestParamInfo<SparkleCase>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

std::vector<eng::GameObject*> Sparkles() {
  std::vector<eng::GameObject*> out;
  for (auto* e : eng::FindObjectsOfType<eng::ParticleEmitter>())
    if (e->gameObject()->name.rfind("Sparkle", 0) == 0) out.push_back(e->gameObject());
  return out;
}

std::vector<uint8_t> DrawnFrame(int& w, int& h) {
  eng::RenderSystem::RenderFrame(*eng::Engine::GetRenderer());
  std::vector<uint8_t> rgba;
  EXPECT_TRUE(eng::Engine::GetRenderer()->ReadPixels(rgba, w, h));
  return rgba;
}

class StarLanding : public ::testing::TestWithParam<SparkleCase> {};

// When a star lands on the bar its sparkle is seen: drawn over the HUD's bar, around the star it
// lands on, at every window shape. (A sparkle of the world lies under the HUD and never shows.)
TEST_P(StarLanding, TheSparkleShowsOverTheBarAtTheStar) {
  SceneOptions o;
  o.levelId = 2;
  o.width = GetParam().width;
  o.height = GetParam().height;
  GameplayWorld w(o);
  auto* hud = w.hud();
  hud->SetLevelProcess(false, 0.35f, w.level()->AllTargets()[0]);
  ASSERT_TRUE(w.WaitUntil([] { return !Sparkles().empty(); }, 120, "the star lands"));
  w.StepFrames(4);  // the burst spreads out a little
  auto sparkles = Sparkles();
  ASSERT_FALSE(sparkles.empty());
  int width = 0, height = 0;
  std::vector<uint8_t> with = DrawnFrame(width, height);
  if (const char* dir = std::getenv("PLIVANE_SCREENSHOTS"); dir && *dir) {
    std::filesystem::create_directories(dir);
    eng::Engine::GetRenderer()->SaveScreenshot(std::string(dir) + "/star_landing_" +
                                               SparkleCaseName({GetParam(), 0}) + ".png");
  }
  for (auto* s : sparkles) s->SetActive(false);
  std::vector<uint8_t> without = DrawnFrame(width, height);
  for (auto* s : sparkles) s->SetActive(true);
  ASSERT_EQ(with.size(), without.size());

  eng::Rect bar = w.Find("HUD/Content/Progress")->rectTransform()->WorldRect();
  eng::Vec2 star = w.ScreenPosition(hud->star1.get());
  float scale = hud->GetComponent<eng::Canvas>()->scaleFactor();
  int onBar = 0, changed = 0;
  double sx = 0, sy = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      size_t i =
          (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
      int d = std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) +
              std::abs(with[i + 2] - without[i + 2]);
      if (d < 24) continue;
      ++changed;
      sx += x, sy += y;
      if (bar.Contains({x + 0.5f, y + 0.5f})) ++onBar;
    }
  // A star is 96 reference units; its sparkle covers a good share of that over the bar.
  EXPECT_GT(onBar, static_cast<int>(0.25f * 96 * 96 * scale * scale)) << "sparkle pixels over the bar";
  ASSERT_GT(changed, 0);
  eng::Vec2 centre{static_cast<float>(sx / changed), static_cast<float>(sy / changed)};
  EXPECT_LT(eng::Vec2::Distance(centre, star), 48 * scale)
      << "the sparkle bursts around the star it lands on";
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, StarLanding,
                         ::testing::Values(SparkleCase{540, 960}, SparkleCase{1920, 1080},
                                           SparkleCase{320, 480}),
                         SparkleCaseName);

}  // namespace
