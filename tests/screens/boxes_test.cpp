// The dialog and reward boxes: answers close before the caller's action, star choices and the
// rate flag, the tracking answers, the waiting overlay's time-out, and a reward claimed exactly
// once per showing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/config.h"
#include "platform/os.h"
#include "screens/dialog_boxes.h"
#include "screens/money_effect.h"
#include "screens/reward_boxes.h"
#include "screens_support.h"
#include "services/ads_controller.h"

using namespace plv;
using namespace screenstest;

namespace {

// Each box, opened twice over a screen, is drawn above the screen and takes the player's tap:
// a box drawn beneath the screen's canvas would leave the tap to the screen's background.
TEST(BoxesOverAScreen, EachShowingIsOnTopAndTakesTheTap) {
  struct Case {
    const char* box;
    std::function<BaseBox*()> show;                // opens the box and answers it
    std::function<eng::Button*(BaseBox*)> button;  // the button that closes it
  } cases[] = {
      {"ConfirmBox",
       [] {
         auto* b = ConfirmBox::Setup();
         b->AddMessageYes("Title", "Message");
         b->Show();
         return b;
       },
       [](BaseBox* b) { return static_cast<ConfirmBox*>(b)->yesBtn.get(); }},
      {"DialogueRate",
       [] {
         auto* b = DialogueRate::Setup();
         b->Show();
         return b;
       },
       [](BaseBox* b) { return static_cast<DialogueRate*>(b)->btnClose.get(); }},
      {"TrackingBox",
       [] {
         auto* b = TrackingBox::Setup();
         b->Show();
         return b;
       },
       [](BaseBox* b) { return static_cast<TrackingBox*>(b)->yesTrackingBtn.get(); }},
      {"PopupRewardBase",
       [] { return PopupRewardBase::Setup()->Show({RewardRandom(Item::Hint, 3).GetReward()}); },
       [](BaseBox* b) { return static_cast<PopupRewardBase*>(b)->claimBtn.get(); }},
  };
  for (auto& c : cases) {
    ScreenWorld w;
    for (int showing = 1; showing <= 2; ++showing) {
      BaseBox* box = c.show();
      ASSERT_NE(box, nullptr) << c.box;
      w.StepSeconds(0.6);  // scaled in
      eng::Button* button = c.button(box);
      ASSERT_NE(button, nullptr) << c.box;
      EXPECT_TRUE(w.OnTop(button->gameObject())) << c.box << " showing " << showing;
      w.Tap(w.ScreenPosition(button->gameObject()));
      EXPECT_FALSE(box->gameObject()->activeSelf())
          << c.box << " showing " << showing << ": the tap closes it";
      EXPECT_EQ(w.screenTaps, 0) << c.box << " showing " << showing << ": the tap went to the screen beneath";
      w.StepSeconds(0.6);
    }
  }
}

TEST(ConfirmBoxTest, AnswersCloseFirstThenAct) {
  ScreenWorld w;
  auto* box = ConfirmBox::Setup();
  ASSERT_NE(box, nullptr);
  bool hiddenWhenYesRan = false;
  int no = 0, hidden = 0;
  box->AddMessageYesNo(
      "Title", "Message", [&] { hiddenWhenYesRan = !box->gameObject()->activeSelf(); }, [&] { ++no; });
  EXPECT_EQ(box->textYes->text, "Yes");
  EXPECT_EQ(box->textNo->text, "No");
  EXPECT_EQ(box->titleText->text, "Title");
  EXPECT_FALSE(box->closeBtn->gameObject()->activeSelf());
  box->actionHide = [&] { ++hidden; };
  box->yesBtn->onClick.Invoke();
  EXPECT_TRUE(hiddenWhenYesRan);
  EXPECT_EQ(hidden, 0);
  w.StepSeconds(0.6);
  EXPECT_EQ(hidden, 1);  // once, 0.5 s after the close
  // Reused: a one-answer message keeps the last label and hides the others.
  ConfirmBox::Setup()->AddMessageYesNo("T", "M", nullptr, nullptr, "Sure", "");
  box->AddMessageYes("T", "M");
  EXPECT_EQ(box->textYes->text, "Sure");
  EXPECT_FALSE(box->noBtn->gameObject()->activeSelf());
  box->AddMessageYesHasCloseBtn("T", "M", nullptr);
  EXPECT_TRUE(box->closeBtn->gameObject()->activeSelf());
  box->noBtn->onClick.Invoke();  // a hidden button's old listener must not run a stale action
  EXPECT_EQ(no, 0);
}

// The stars and the confirm button, tapped as a player does: no star shows the red prompt at
// the confirm button and keeps the box open; a choice thanks there and closes; five stars
// open the store page.
TEST(RateBox, StarsAndConfirm) {
  struct Case {
    int stars;
    bool open, rateFlag, page;
    const char* text;
  } cases[] = {{0, true, true, false, "Please choose a star rating."},
               {3, false, false, false, "Thank you for your review!"},
               {5, false, false, true, "Thank you for your review!"}};
  for (auto& c : cases) {
    ScreenWorld w;
    std::vector<std::string> opened;
    eng::OS::SetUrlOpener([&](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    UseProfile::SetCanShowRate(true);
    auto* rate = DialogueRate::Setup();
    ASSERT_NE(rate, nullptr);
    w.StepSeconds(0.6);
    if (c.stars > 0)
      w.Tap(w.ScreenPosition(rate->lstBtnStar[static_cast<size_t>(c.stars - 1)]->gameObject()));
    eng::Vec2 confirm = w.ScreenPosition(rate->btnConfirm->gameObject());
    w.Tap(confirm);
    EXPECT_EQ(rate->gameObject()->activeSelf(), c.open) << c.stars;
    EXPECT_EQ(UseProfile::CanShowRate(), c.rateFlag) << c.stars;
    // The fly-up text pops where the confirm button is, inside the screen.
    MoneyEffect* shown = nullptr;
    for (auto& e : MoneyEffectController::Instance()->poolEffect)
      if (e && e->gameObject()->activeSelf()) shown = e.get();
    ASSERT_NE(shown, nullptr) << c.stars;
    EXPECT_EQ(shown->textContent->text, c.text) << c.stars;
    if (c.stars == 0) {
      EXPECT_EQ(shown->textContent->color, (eng::Color{1, 0, 0, 1}));
    }
    eng::Vec3 at = shown->transform()->position();
    EXPECT_NEAR(at.x, confirm.x, 2) << c.stars;
    EXPECT_NEAR(at.y, confirm.y, 2) << c.stars;
    // The store link of a plain checkout has no application id: nothing is opened then.
    if (c.page && !Config::package_name.empty()) {
      EXPECT_EQ(opened.size(), 1u);
    }
    if (!c.page) {
      EXPECT_TRUE(opened.empty());
    }
    eng::OS::SetUrlOpener(nullptr);
  }
  ScreenWorld w;
  auto* rate = DialogueRate::Setup();
  rate->ClickStar(4);
  rate->ClickStar(2);
  int lit = 0;
  for (auto& img : rate->lstImgStar) lit += img->sprite == rate->lstSprStar[1];
  EXPECT_EQ(lit, 2);
  EXPECT_EQ(rate->lstImgStar[1]->sprite, rate->lstSprStar[1]);
  EXPECT_EQ(rate->lstImgStar[2]->sprite, rate->lstSprStar[0]);
}

TEST(RateBox, ShowTakesTheCollapsibleBannerDownAndSetupDoesNot) {
  ScreenWorld w;
  auto* ads = eng::GameObject::Create("GameController")->AddComponent<AdsController>();
  ads->_isShowingCollapse = true;
  auto* rate = DialogueRate::Setup();
  ASSERT_NE(rate, nullptr);
  EXPECT_TRUE(ads->_isShowingCollapse) << "Setup opens the box directly";
  w.StepSeconds(0.6);
  rate->CloseAction();
  w.StepSeconds(0.6);
  rate->Show();
  EXPECT_TRUE(rate->gameObject()->activeSelf());
  EXPECT_FALSE(ads->_isShowingCollapse);
}

TEST(TrackingBoxTest, AnsweredAndConsentedStayApart) {
  for (bool yes : {true, false}) {
    ScreenWorld w;
    auto* box = TrackingBox::Setup();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->gameObject()->activeSelf());  // making it does not open it
    int closed = 0;
    box->Show([&] { ++closed; });
    EXPECT_FALSE(box->gameObject()->activeSelf());
    box->BaseBox::Show();
    if (yes)
      box->OnClickYesTracking();
    else
      box->OnClickNoTracking();
    EXPECT_EQ(eng::Store::Get().GetInt("is_tracked_premission", 0), 1);
    EXPECT_EQ(eng::Store::Get().GetInt("is_accept_tracked_premission", 0), yes ? 1 : 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(box->gameObject()->activeSelf());
  }
}

TEST(WaitingBoxTest, TimeOutHidesReleasesAndActsOnce) {
  ScreenWorld w;
  auto* box = WaitingBox::Setup();
  ASSERT_NE(box, nullptr);
  int ran = 0;
  box->ShowWaiting(5.f, [&] { ++ran; });
  EXPECT_TRUE(BoxController::Instance()->isLockEscape);
  w.StepSeconds(4.9);
  EXPECT_TRUE(box->gameObject()->activeSelf());
  w.StepSeconds(0.2);
  EXPECT_FALSE(box->gameObject()->activeSelf());
  EXPECT_FALSE(BoxController::Instance()->isLockEscape);
  EXPECT_EQ(ran, 1);
  // Hidden before its time: the action never runs.
  box->ShowWaiting(1.f, [&] { ++ran; });
  box->HideWaiting();
  w.StepSeconds(1.5);
  EXPECT_EQ(ran, 1);
  // No argument: 40 s, then the action an earlier call stored.
  box->ShowWaiting(1.f, [&] { ++ran; });
  box->ShowWaiting();
  w.StepSeconds(39);
  EXPECT_EQ(ran, 1);
  w.StepSeconds(1.5);
  EXPECT_EQ(ran, 2);
}

TEST(RewardBox, ClaimsExactlyOncePerShowing) {
  ScreenWorld w;
  auto* box = PopupRewardBase::Setup();
  ASSERT_NE(box, nullptr);
  std::vector<std::string> order;
  std::vector<GiftRewardShow> rewards{RewardRandom(Item::Hint, 3).GetReward(),
                                      RewardRandom(Item::Coin, 0).GetReward()};
  // By the claim button, pressed twice.
  box->Show(rewards, [&] { order.push_back("claim"); });
  box->actionMoreClaim = [&] { order.push_back("more"); };
  box->Claim();
  box->Claim();
  EXPECT_EQ(order, (std::vector<std::string>{"more", "claim"}));
  EXPECT_FALSE(box->gameObject()->activeSelf());
  // By the box being hidden some other way.
  order.clear();
  box->Show(rewards, [&] { order.push_back("claim"); });
  box->actionMoreClaim = [&] { order.push_back("more"); };
  box->Close();
  EXPECT_EQ(order, (std::vector<std::string>{"claim", "more"}));
  // An empty list still claims.
  order.clear();
  box->Show({}, [&] { order.push_back("claim"); });
  box->Claim();
  EXPECT_EQ(order, std::vector<std::string>{"claim"});
}

TEST(RewardBox, CellsAndGrid) {
  ScreenWorld w;
  auto* box = PopupRewardBase::Setup();
  ASSERT_NE(box, nullptr);
  auto* grid = box->canvasRewardContent->GetComponent<eng::GridLayoutGroup>();
  eng::Vec2 before = grid->cellSize;
  std::vector<GiftRewardShow> nine(9, RewardRandom(Item::Hint, 2).GetReward());
  box->Show(nine);
  EXPECT_EQ(grid->cellSize, before);
  std::vector<GiftRewardShow> ten(10, RewardRandom(Item::Hint, 0).GetReward());
  box->Show(ten);
  EXPECT_EQ(grid->cellSize, (eng::Vec2{240, 240}));
  EXPECT_EQ(grid->gridSpacing, (eng::Vec2{20, 80}));
  box->Show(nine);
  EXPECT_EQ(grid->cellSize, (eng::Vec2{240, 240}));  // stays
  int normal = static_cast<int>(box->_poolReward.size());
  auto* cell = box->_poolReward[0].get();
  EXPECT_EQ(cell->valueTxt->text, "2");
  EXPECT_TRUE(cell->iconImg->gameObject()->activeSelf());
  box->Show(ten);
  EXPECT_EQ(box->_poolReward[9]->valueTxt->text, "");  // an amount of 0 shows no number
  // Small cells never reuse normal ones.
  box->InitState(true);
  box->Show(nine);
  EXPECT_EQ(static_cast<int>(box->_poolReward.size()), normal + 9);
  for (auto& c : box->_poolReward)
    if (c->gameObject()->activeSelf()) {
      EXPECT_TRUE(c->smallRewardElement);
    }
}

// A cell of a shown reward box doubles its amount on screen: it counts up from the amount to
// twice it in steps of a tenth (at least 1), one step every 0.02 s, and ends on the double.
TEST(RewardBox, DoublingCountsUpOnScreen) {
  struct Case {
    int value;
    std::vector<std::string> shown;
  } cases[] = {
      {3, {"3", "4", "5", "6"}},
      {25, {"25", "27", "29", "31", "33", "35", "37", "39", "41", "43", "45", "47", "49", "50"}},
      {30, {"30", "33", "36", "39", "42", "45", "48", "51", "54", "57", "60"}},
  };
  for (auto& c : cases) {
    ScreenWorld w;
    auto* box = PopupRewardBase::Setup();
    ASSERT_NE(box, nullptr);
    box->Show({RewardRandom(Item::Hint, c.value).GetReward()});
    w.StepSeconds(0.6);
    RewardElement* cell = box->_poolReward[0].get();
    std::vector<std::string> shown{cell->valueTxt->text};
    cell->MakeX2();
    for (int frame = 0; frame < 120; ++frame) {
      if (cell->valueTxt->text != shown.back()) shown.push_back(cell->valueTxt->text);
      w.StepFrames(1);
    }
    EXPECT_EQ(shown, c.shown) << c.value;
  }
}

// Both cell kinds count their amount up to double on a routine of their own: a pulse of the
// amount's scale at each step, and nothing more once the cell is switched off.
template <class Cell>
void ExpectDoublingCount() {
  WindowWorld w;
  auto* object = eng::GameObject::Create("Cell", nullptr, true);
  auto* cell = object->AddComponent<Cell>();
  auto* amount = eng::GameObject::Create("Amount", object->transform(), true)->AddComponent<eng::Text>();
  cell->valueTxt.Reset(amount);
  cell->value = 9;
  amount->SetText("9");
  std::vector<std::string> shown{amount->text};
  cell->MakeX2();
  float biggest = 1;
  for (int frame = 0; frame < 60 && shown.back() != "18"; ++frame) {
    if (amount->text != shown.back()) shown.push_back(amount->text);
    biggest = std::max(biggest, amount->transform()->localScale().x);
    w.StepFrames(1);
  }
  if (amount->text != shown.back()) shown.push_back(amount->text);
  EXPECT_EQ(shown, (std::vector<std::string>{"9", "10", "11", "12", "13", "14", "15", "16", "17", "18"}));
  EXPECT_GT(biggest, 1.001f) << "each step pulses the amount";
  EXPECT_LE(biggest, 1.1f + 1e-4f);
  w.StepFrames(3);
  EXPECT_FLOAT_EQ(amount->transform()->localScale().x, 1.f);
  EXPECT_EQ(cell->value, 9) << "the stored amount stays";

  cell->value = 30;
  amount->SetText("30");
  cell->MakeX2();
  w.StepFrames(4);
  std::string stopped = amount->text;
  EXPECT_NE(stopped, "30");
  object->SetActive(false);
  w.StepSeconds(0.5);
  EXPECT_EQ(amount->text, stopped) << "a switched-off cell stops counting";
}

TEST(RewardBox, RewardCellCountsToDouble) { ExpectDoublingCount<RewardElement>(); }
TEST(RewardBox, PackCellCountsToDouble) { ExpectDoublingCount<RewardPackElement>(); }

}  // namespace
