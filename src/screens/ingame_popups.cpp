/*
 * Implements the pop-ups opened over a running level and the helpers they share. Pausing is tied
 * to a pop-up's life: SetUp pauses the game, and closing resumes it unless the scene is being
 * changed. The hint and time pop-ups resume inside their ClosePopUp override, whereas the pause
 * pop-up does so only from its close button. Rewards are granted in the callback of a rewarded ad,
 * which holds checked references because the pop-up may be gone by then.
 */
#include "screens/ingame_popups.h"

#include "core/config.h"
#include "core/game_config.h"
#include "core/loading_panel.h"
#include "core/services_bridge.h"
#include "core/use_profile.h"
#include "gameplay/gameplay_controller.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "screens/ads_bridge.h"
#include "screens/money_effect.h"

namespace plv {

REGISTER_COMPONENT(PausePopUp);
REGISTER_COMPONENT(QuitGamePopUp);
REGISTER_COMPONENT(GetMoreHintPopUp);
REGISTER_COMPONENT(GetMoreTimePopUp);

using PopUpHelpers::Wire;

namespace PopUpHelpers {
void GotoScene(const std::string& scene) {
  if (auto* panel = LoadingPanel::Instance())
    panel->GotoScene(scene, nullptr);
  else
    eng::Log::Error("Screens: no loading panel to change to " + scene);
}

// Does nothing when no gameplay controller exists, so a pop-up using it can also open outside a
// level. Each pause needs its matching ResumeGame if play is to go on.
void PauseGame() {
  if (auto* gp = GamePlayController::Instance()) gp->PauseForPopUp();
}

void ResumeGame() {
  if (auto* gp = GamePlayController::Instance()) gp->ResumeFromPopUp();
}

// The button only tells where the text appears; it may have been destroyed during the ad request,
// and then null is passed on as the place.
void ShowNoAds(const eng::Ref<eng::Button>& button) {
  if (auto* effects = MoneyEffectController::Instance())
    effects->SpawnEffectText_FlyUp_Overlay(
        MoneyEffectController::ScreenPointOf(button ? button->gameObject() : nullptr),
        eng::Localization::Get("s_no_ads_available"), {1, 0, 0, 1});
}

eng::Color SuccessColor() {
  return GameConfig::Instance() ? GameConfig::Instance()->blueColor : eng::Color{0.16f, 0.45f, 0.85f, 1};
}
}  // namespace PopUpHelpers

// ---- PausePopUp ----

void PausePopUp::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  PopUpBase::Deserialize(f, reader);
  ReadSwitches(f, reader);
  reader.ReadRef(f, "homeButton", homeButton);
  reader.ReadRef(f, "replayButton", replayButton);
  reader.ReadRef(f, "closeButton", closeButton);
  reader.ReadRef(f, "cheatButton", cheatButton);
}

void PausePopUp::Awake() {
  WireSwitches(this);
  Wire(homeButton, this, &PausePopUp::OnHomeButtonClick);
  Wire(replayButton, this, &PausePopUp::OnReplayButtonClick);
  Wire(closeButton, this, &PausePopUp::OnCloseButtonClick);
  if (auto* b = cheatButton.get()) b->gameObject()->SetActive(false);
}

void PausePopUp::SetUp() {
  ServicesBridge::Ads().ShowMRec();
  PopUpHelpers::PauseGame();
  PopUpBase::SetUp();
  ShowSwitches();
}

// The quit question opens while this pop-up stays up, so the game remains paused behind it.
void PausePopUp::OnHomeButtonClick() { PopUp<QuitGamePopUp>::Init(); }

// The game is not resumed here: the level is loaded anew, and resuming would only let the old one
// run on until the change.
void PausePopUp::OnReplayButtonClick() {
  ClosePopUp([] { PopUpHelpers::GotoScene(SceneName::GAME_PLAY); });
}

// Resuming is part of the action passed to ClosePopUp, not of an override, so that replay can
// close the same pop-up without setting the game going.
void PausePopUp::OnCloseButtonClick() {
  ClosePopUp([] {
    PopUpHelpers::ResumeGame();
    ServicesBridge::Ads().HideMRec();
  });
}

void PausePopUp::SetCheatButtonColor() {
  auto* b = cheatButton.get();
  if (!b) return;
  if (auto* img = b->GetComponent<eng::Image>())
    img->color = UseProfile::IsCheat() ? eng::Color{0, 1, 0, 1} : eng::Color{0.5f, 0.5f, 0.5f, 1};
}

// ---- QuitGamePopUp ----

void QuitGamePopUp::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  PopUpBase::Deserialize(f, reader);
  reader.ReadRef(f, "closeButton", closeButton);
  reader.ReadRef(f, "quitButton", quitButton);
}

void QuitGamePopUp::Awake() {
  Wire(closeButton, this, &QuitGamePopUp::OnCloseButtonClicked);
  Wire(quitButton, this, &QuitGamePopUp::OnQuitButtonClicked);
}

// Does not pause by itself; it is opened from PausePopUp, which has already done so.
void QuitGamePopUp::SetUp() {
  PopUpBase::SetUp();
  ServicesBridge::Ads().ShowMRec();
}

// Both buttons close through this override, so the MRec ad is hidden whether the player stays or
// quits.
void QuitGamePopUp::ClosePopUp(Action action) {
  PopUpBase::ClosePopUp(std::move(action));
  ServicesBridge::Ads().HideMRec();
}

void QuitGamePopUp::OnCloseButtonClicked() { ClosePopUp(); }

void QuitGamePopUp::OnQuitButtonClicked() {
  ClosePopUp([] { PopUpHelpers::GotoScene(SceneName::HOME_SCENE); });
}

// ---- GetMoreHintPopUp ----

void GetMoreHintPopUp::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  PopUpBase::Deserialize(f, reader);
  reader.ReadRef(f, "closeButton", closeButton);
  reader.ReadRef(f, "watchAdButton", watchAdButton);
}

void GetMoreHintPopUp::Awake() {
  Wire(closeButton, this, &GetMoreHintPopUp::OnCloseButtonClicked);
  Wire(watchAdButton, this, &GetMoreHintPopUp::OnWatchAdButtonClicked);
}

void GetMoreHintPopUp::SetUp() {
  PopUpHelpers::PauseGame();
  PopUpBase::SetUp();
}

// Resuming sits in the override so that closing through it cannot leave the game paused, whichever
// button led there. An override of SetUp that pauses needs this counterpart.
void GetMoreHintPopUp::ClosePopUp(Action action) {
  PopUpHelpers::ResumeGame();
  PopUpBase::ClosePopUp(std::move(action));
}

void GetMoreHintPopUp::OnCloseButtonClicked() {
  ServicesBridge::Ads().ShowInterstitialClick("close_get_more_hint_pop_up",
                                              eng::Bind(this, [](GetMoreHintPopUp& p) { p.ClosePopUp(); }));
}

void GetMoreHintPopUp::OnWatchAdButtonClicked() {
  // The callbacks capture a reference to the button instead of this, as the ad may end after the
  // pop-up is destroyed. The hint is added either way; only the place of the effect depends on the
  // button.
  eng::Ref<eng::Button> button = watchAdButton;
  // A granted reward does not close this pop-up, so the player can watch another ad for one more
  // hint.
  ScreensAds::RequestRewarded(
      "get_more_hint",
      [button] {
        UseProfile::AddHintItem(1);
        if (auto* effects = MoneyEffectController::Instance())
          effects->SpawnEffect_FlyUp_Overlay(
              MoneyEffectController::ScreenPointOf(button ? button->gameObject() : nullptr), Item::Hint, "+1",
              PopUpHelpers::SuccessColor());
      },
      [button] { PopUpHelpers::ShowNoAds(button); });
}

// ---- GetMoreTimePopUp ----

void GetMoreTimePopUp::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  PopUpBase::Deserialize(f, reader);
  reader.ReadRef(f, "closeButton", closeButton);
  reader.ReadRef(f, "watchAdButton", watchAdButton);
}

void GetMoreTimePopUp::Awake() {
  Wire(closeButton, this, &GetMoreTimePopUp::OnCloseButtonClicked);
  Wire(watchAdButton, this, &GetMoreTimePopUp::OnWatchAdButtonClicked);
}

void GetMoreTimePopUp::SetUp() {
  PopUpHelpers::PauseGame();
  PopUpBase::SetUp();
  ServicesBridge::Ads().ShowMRec();
}

// Mirrors SetUp: the game runs again and the MRec ad shown there is hidden, both on the close
// button and after a reward.
void GetMoreTimePopUp::ClosePopUp(Action action) {
  PopUpHelpers::ResumeGame();
  PopUpBase::ClosePopUp(std::move(action));
  ServicesBridge::Ads().HideMRec();
}

void GetMoreTimePopUp::OnCloseButtonClicked() {
  ServicesBridge::Ads().ShowInterstitialClick("close_get_more_time_pop_up",
                                              eng::Bind(this, [](GetMoreTimePopUp& p) { p.ClosePopUp(); }));
}

void GetMoreTimePopUp::OnWatchAdButtonClicked() {
  // Unlike the hint pop-up, a reward closes this one, so the callback needs the pop-up itself,
  // held as a reference that turns null once it is destroyed.
  eng::Ref<GetMoreTimePopUp> self(this);
  eng::Ref<eng::Button> button = watchAdButton;
  ScreensAds::RequestRewarded(
      "get_more_time",
      [self] {
        // The time is added before ClosePopUp resumes the game, so play goes on with the extra
        // time already counted. It is granted even if the pop-up has gone in the meantime.
        if (auto* gp = GamePlayController::Instance()) gp->AddTime();
        if (auto* p = self.get()) p->ClosePopUp();
      },
      [button] { PopUpHelpers::ShowNoAds(button); });
}

}  // namespace plv
