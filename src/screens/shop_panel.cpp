/*
 * Hands out one hint for a rewarded video and puts an interstitial request between the back button
 * and closing. Both buttons only start an ad request; the result arrives in a callback, which
 * closes the panel, grants the hint or shows a red notice.
 */
#include "screens/shop_panel.h"

#include "core/game_config.h"
#include "core/services_bridge.h"
#include "core/use_profile.h"
#include "platform/localization.h"
#include "screens/ads_bridge.h"
#include "screens/money_effect.h"

namespace plv {

REGISTER_COMPONENT(ShopPanel);

void ShopPanel::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  PopUpBase::Deserialize(f, reader);
  reader.ReadRef(f, "backButton", backButton);
  reader.ReadRef(f, "watchAdsButton", watchAdsButton);
}

void ShopPanel::Awake() {
  if (auto* b = backButton.get()) b->onClick.AddListener(eng::Bind(this, &ShopPanel::OnBackButtonClicked));
  if (auto* b = watchAdsButton.get())
    b->onClick.AddListener(eng::Bind(this, &ShopPanel::OnWatchAdsButtonClicked));
}

// The action is queued before FinishClose is called, so it is already in closeActions when the
// close is carried out.
void ShopPanel::ClosePopUp(Action action) {
  closeActions.push_back(std::move(action));
  FinishClose();
}

void ShopPanel::OnBackButtonClicked() {
  ServicesBridge::Ads().ShowInterstitialClick("close_shop_panel",
                                              eng::Bind(this, [](ShopPanel& p) { p.ClosePopUp(); }));
}

void ShopPanel::OnWatchAdsButtonClicked() {
  // The failure callback holds its own reference to the button and not the panel, so it can still
  // show the notice if the button has gone by then.
  eng::Ref<eng::Button> button = watchAdsButton;
  ScreensAds::RequestRewarded(
      "watch_ads_shop", eng::Bind(this, [](ShopPanel& s) { s.ClaimHint(1); }), [button] {
        if (auto* effects = MoneyEffectController::Instance())
          effects->SpawnEffectText_FlyUp_Overlay(
              MoneyEffectController::ScreenPointOf(button ? button->gameObject() : nullptr),
              eng::Localization::Get("s_no_ads_available"), {1, 0, 0, 1});
      });
}

// The hint is stored before any effect is looked up, so a scene without the effects controller
// still grants it. A count of 1 shows as "+1", in a fixed blue when no GameConfig exists.
void ShopPanel::ClaimHint(int hintCount) {
  UseProfile::AddHintItem(hintCount);
  eng::Color color =
      GameConfig::Instance() ? GameConfig::Instance()->blueColor : eng::Color{0.16f, 0.45f, 0.85f, 1};
  if (auto* effects = MoneyEffectController::Instance())
    effects->SpawnEffect_FlyUp({0, 0, 0}, Item::Hint, std::string("+").append(std::to_string(hintCount)),
                               color);
}

}  // namespace plv
