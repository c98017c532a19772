/*
 * Builds a full-screen ad out of UI objects and runs it until it is closed or destroyed. Open
 * stores the options and callbacks on the component, holds the game and installs a per-frame hook.
 * The hook drives Tick, which lowers the remaining time, reports the reward and has Refresh
 * rewrite the labels. Close and OnDestroy both go through Release, which gives back the hook and
 * the hold. One file-level reference follows the overlay opened last, and SimulatedAdSdk::Show
 * reads it to refuse a second ad.
 */
#include "platform/sdk/ad_overlay.h"

#include <cmath>
#include <utility>

#include "platform/sdk/overlay_ui.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace eng::sdk {

namespace {
Ref<AdOverlay> g_current;
const Color kCream{1.0f, 0.97f, 0.9f, 1};
const Color kBrown{0.36f, 0.23f, 0.16f, 1};
const float kWindowBorder[4] = {88, 84, 88, 96};
const float kButtonBorder[4] = {76, 68, 76, 76};
const float kBadgeBorder[4] = {36, 34, 36, 38};
}  // namespace

GameObject* AdOverlay::Open(const AdOverlayOptions& options, AdOverlayCallbacks callbacks) {
  auto* root = ui::MakeOverlayCanvas("AdOverlay", 32000);
  auto* overlay = root->AddComponent<AdOverlay>();
  overlay->options = options;
  overlay->callbacks = std::move(callbacks);
  overlay->remaining = std::max(0.0, options.seconds);
  g_current.Reset(overlay);
  // The game stops under the ad; the overlay counts on through a hook that runs while held.
  Engine::HoldGame(true);
  overlay->holding = true;
  Ref<AdOverlay> ticking(overlay);
  overlay->tick = Engine::AddHook(
      Engine::Phase::BeforeUpdate,
      [ticking] {
        if (auto* o = ticking.get()) o->Tick();
      },
      0, true);

  // The dark backdrop takes every touch, so nothing behind the ad reacts.
  auto* backdrop = ui::MakeChild(root, "Backdrop", {0, 0});
  ui::Stretch(backdrop);
  ui::AddImage(backdrop, "", {0.06f, 0.07f, 0.12f, 0.97f});

  // "Ad" badge and the count-down, top left.
  auto* badge = ui::MakeChild(root, "AdBadge", {150, 84});
  badge->rectTransform()->anchorMin = badge->rectTransform()->anchorMax = {0, 1};
  badge->rectTransform()->anchoredPosition = {130, -110};
  ui::AddImage(badge, "UI/Common/badge_count.png", {1, 0.8f, 0.25f, 1}, kBadgeBorder);
  ui::AddText(ui::MakeChild(badge, "Label", {130, 70}), ui::Localized("s_ad_label", "Ad"), 44, kBrown, true);

  auto* count = ui::MakeChild(root, "Countdown", {150, 150});
  count->rectTransform()->anchorMin = count->rectTransform()->anchorMax = {0, 1};
  count->rectTransform()->anchoredPosition = {300, -110};
  ui::AddImage(count, "UI/Common/button_round_secondary.png");
  auto* countLabel = ui::MakeChild(count, "Seconds", {120, 110}, {0, 4});
  ui::AddText(countLabel, "", 64, {1, 1, 1, 1}, true);
  overlay->countText.Reset(countLabel);

  // The close button, top right: always there, the player may leave at any time.
  auto* close = ui::MakeChild(root, "CloseButton", {140, 140});
  close->rectTransform()->anchorMin = close->rectTransform()->anchorMax = {1, 1};
  close->rectTransform()->anchoredPosition = {-110, -110};
  ui::AddImage(close, "UI/Common/button_close.png");
  ui::AddButton(close, eng::Bind(overlay, &AdOverlay::Close));
  overlay->closeButton.Reset(close);

  // The house ad: a finished picture of the game on a card, with its message.
  auto* card = ui::MakeChild(root, "Card", {900, 1240}, {0, 40});
  ui::AddImage(card, "UI/Common/panel_window.png", {1, 1, 1, 1}, kWindowBorder);
  auto* title = ui::MakeChild(card, "Title", {780, 110}, {0, 480});
  ui::AddText(title, ui::Localized("s_ad_house_title", "Plivane"), 84, {0.93f, 0.42f, 0.36f, 1}, true)->font =
      "display";
  auto* frame = ui::MakeChild(card, "PictureFrame", {740, 740}, {0, 60});
  ui::AddImage(frame, "UI/Common/panel_inner.png", {1, 1, 1, 1}, kWindowBorder);
  auto* picture = ui::MakeChild(frame, "Picture", {680, 680});
  auto* image = ui::AddImage(picture, options.picture);
  image->preserveAspect = true;
  // Without a sprite the whole picture object is switched off, its button included; the play
  // button still reports the click through ClickPicture.
  if (!image->sprite) picture->SetActive(false);
  ui::AddButton(picture, eng::Bind(overlay, &AdOverlay::ClickPicture))->transition = Button::Transition::None;
  auto* message = ui::MakeChild(card, "Message", {780, 130}, {0, -360});
  ui::AddText(message, ui::Localized("s_ad_house_message", "Every picture is waiting for its stickers!"), 50,
              kBrown);
  auto* play = ui::MakeChild(card, "PlayButton", {460, 150}, {0, -505});
  ui::AddImage(play, "UI/Common/button_primary.png", {1, 1, 1, 1}, kButtonBorder);
  ui::AddButton(play, eng::Bind(overlay, &AdOverlay::ClickPicture));
  ui::AddText(ui::MakeChild(play, "Label", {400, 91}, {0, 2.5f}), ui::Localized("s_ad_play_now", "Play now"),
              56, {1, 1, 1, 1}, true);

  auto* status = ui::MakeChild(root, "Status", {960, 120});
  status->rectTransform()->anchorMin = status->rectTransform()->anchorMax = {0.5f, 0};
  status->rectTransform()->anchoredPosition = {0, 170};
  ui::AddText(status, "", 54, kCream, true);
  overlay->rewardText.Reset(status);
  // The count and status labels were created empty; this fills them before the first Tick.
  overlay->Refresh();
  return root;
}

AdOverlay* AdOverlay::Current() { return g_current.get(); }

// Does nothing more once the time has reached zero, so the reward fires at most once. With 0.01 s
// left and a frame of 0.016 s the clamp gives exactly 0, and the reward is reported in that same
// tick.
void AdOverlay::Tick() {
  if (closing || remaining <= 0) return;
  remaining = std::max(0.0, remaining - Time::realDeltaTime());
  if (remaining <= 0 && options.rewarded && !earned) {
    // Set before the callback and before Refresh, so RewardEarned already answers true inside the
    // callback and the status line changes in this tick.
    earned = true;
    if (callbacks.rewarded) callbacks.rewarded();
  }
  Refresh();
}

void AdOverlay::Refresh() {
  // Rounds up so that 1 stays on screen until the time is really out: 4.2 s left shows 5, 0.3 s
  // shows 1.
  int seconds = static_cast<int>(std::ceil(remaining));
  if (auto* go = countText.get()) {
    go->GetComponent<Text>()->text = std::to_string(seconds);
    // The label's parent is the round Countdown plate, so plate and number vanish together at
    // zero.
    if (auto* parent = go->transform()->parent()) parent->gameObject()->SetActive(remaining > 0);
  }
  if (auto* go = rewardText.get()) {
    std::string text;
    if (!options.rewarded)
      text = "";
    else if (earned)
      text = ui::Localized("s_ad_reward_earned", "Reward earned! You can close the ad.");
    else
      text = ui::Localized("s_ad_reward_in", "Reward in {0} s");
    // With 2.4 s left, "Reward in {0} s" becomes "Reward in 3 s"; a text without the marker stays
    // as it is.
    auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
    go->GetComponent<Text>()->text = text;
  }
}

void AdOverlay::ClickPicture() {
  if (!closing && callbacks.clicked) callbacks.clicked();
}

void AdOverlay::Close() {
  if (closing) return;
  closing = true;
  // Taken out first because the next line empties callbacks. It is called last, after Release, so
  // its receiver finds the hook removed and this overlay's hold on the game already given back.
  auto closed = std::move(callbacks.closed);
  callbacks = {};
  Destroy(gameObject());
  Release();
  if (closed) closed();
}

// May run twice, from Close and again from OnDestroy. Each exchange clears its field, so the hook
// is removed once and the hold is returned once.
void AdOverlay::Release() {
  if (tick) Engine::RemoveHook(std::exchange(tick, 0));
  if (std::exchange(holding, false)) Engine::HoldGame(false);
}

// Covers an overlay that is destroyed by a path other than Close. The reference is cleared only if
// it still names this overlay, so a newer one keeps its entry.
void AdOverlay::OnDestroy() {
  Release();
  if (g_current.get() == this) g_current.Reset();
}

}  // namespace eng::sdk
