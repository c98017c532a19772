/*
 * Drives the end of a level: time-out, loss and win, and the way on to the next level or home.
 * Closing the time-out leads to the loss pop-up, while its rewarded video resumes the level. Loss
 * and win share StartLevelEndShow, which hides the panel, plays the character's "appear" and
 * "idle" clips and lets the buttons in after a delay. Those two clips must have been defined by
 * PopUpCharacter on the same AnimationPlayer. The level to play travels through GameConfig's
 * currentLevelData, which is changed before the play scene is requested.
 */
#include "screens/level_end_popups.h"

#include <algorithm>

#include "core/config.h"
#include "core/game_config.h"
#include "core/game_controller.h"
#include "core/music_manager.h"
#include "core/services_bridge.h"
#include "core/use_profile.h"
#include "gameplay/gameplay_controller.h"
#include "platform/localization.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "screens/ads_bridge.h"
#include "screens/ingame_popups.h"
#include "screens/money_effect.h"

namespace plv {

REGISTER_COMPONENT(TimeOutPopUp);
REGISTER_COMPONENT(LossGamePopUp);
REGISTER_COMPONENT(WinPopUp);
REGISTER_COMPONENT(PopUpCharacter);

using PopUpHelpers::Wire;

namespace {
// The world origin is turned into a screen point by the current camera, so the text is spawned
// before the scene change is requested.
void ComingSoonAndHome() {
  if (auto* effects = MoneyEffectController::Instance())
    effects->SpawnEffectText_FlyUp({0, 0, 0}, eng::Localization::Get("s_coming_soon"),
                                   PopUpHelpers::SuccessColor());
  PopUpHelpers::GotoScene(SceneName::HOME_SCENE);
}

// Alpha 0 and no input, the character's appear then idle, and the buttons fading in after
// `delay` seconds of real time.
void StartLevelEndShow(PopUpBase& popup, eng::AnimationPlayer* character, float delay, float fade) {
  eng::CanvasGroup* group = popup.panel.get();
  if (group) {
    // The delayed call below is tied to the group, so this kill also drops one left by an earlier
    // show. Otherwise a panel reopened within the delay would fade in too early.
    eng::Tweens::Kill(group);
    eng::Tweens::Kill(group->transform());
    // A panel that a close scaled down comes back at full size.
    group->transform()->SetLocalScale(popup.startScale);
    group->alpha = 0;
    group->interactable = false;
  }
  if (character) {
    character->Play("appear", false);
    character->Queue("idle", true);
  }
  // The callbacks run seconds later, when the pop-up may be gone, so they hold a Ref and look it
  // up again at each step. Input comes back only when the fade is complete: for the win pop-up
  // after 3 + 0.5 = 3.5 seconds.
  eng::Ref<eng::CanvasGroup> ref(group);
  eng::Tweens::DelayedCall(
      delay,
      [ref, fade] {
        auto* g = ref.get();
        if (!g) return;
        eng::Tweens::Fade(g, 1.f, fade)->OnComplete([ref] {
          if (auto* g2 = ref.get()) g2->interactable = true;
        });
      },
      true)
      ->SetTarget(group);
}
}  // namespace

// A missing config, level, controller or catalogue is handled like the end of the catalogue, so
// the player is sent home instead of being left on the pop-up.
void PlayNextLevelOrHome() {
  auto* config = GameConfig::Instance();
  auto* gc = GameController::Instance();
  if (!config || !config->currentLevelData || !gc || !gc->levelDatabase) {
    ComingSoonAndHome();
    return;
  }
  auto next = gc->levelDatabase->Next(*config->currentLevelData);
  if (!next) {
    ComingSoonAndHome();
    return;
  }
  // Set before the scene change, so that the play scene finds the new level in the config.
  config->currentLevelData = next;
  PopUpHelpers::GotoScene(SceneName::GAME_PLAY);
}

// ---- TimeOutPopUp ----

void TimeOutPopUp::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  PopUpBase::Deserialize(f, reader);
  reader.ReadRef(f, "closeButton", closeButton);
  reader.ReadRef(f, "addTimeButton", addTimeButton);
  reader.ReadRef(f, "processImage", processImage);
  reader.ReadRef(f, "processText", processText);
}

// Wire skips an empty Ref, so a template without one of these buttons raises no error here.
void TimeOutPopUp::Awake() {
  Wire(closeButton, this, &TimeOutPopUp::OnCloseButtonClicked);
  Wire(addTimeButton, this, &TimeOutPopUp::OnAddTimeButtonClicked);
}

void TimeOutPopUp::SetUp() {
  PopUpBase::SetUp();
  ServicesBridge::Ads().ShowMRec();
}

// The counterpart of SetUp: a way out that goes through here takes down the MRec shown there. The
// action is moved into the base call and must not be used after it.
void TimeOutPopUp::ClosePopUp(Action action) {
  PopUpBase::ClosePopUp(std::move(action));
  ServicesBridge::Ads().HideMRec();
}

int TimeOutPopUp::Percent(int done, int total) {
  if (total <= 0) return 0;
  // Multiplied in 64 bits and before dividing. 2 of 3 gives 200 / 3 = 66, where dividing first
  // would give 0; 5 of 3 gives 166 and is clamped to 100, and -1 of 3 gives -33 and is clamped to
  // 0.
  long long p = static_cast<long long>(done) * 100 / total;
  return static_cast<int>(std::clamp<long long>(p, 0, 100));
}

float TimeOutPopUp::Fraction(int done, int total) {
  if (total <= 0) return 0;
  // Both counts become floats before the division, since 2 / 3 in integers would leave the bar
  // empty.
  return std::clamp(static_cast<float>(done) / static_cast<float>(total), 0.f, 1.f);
}

// Without a current level the total stays 0, so the bar is empty and the text reads 0%. SetUp does
// not call this; whoever opens the pop-up passes the count.
void TimeOutPopUp::SetProcessValue(int stickerDoneCount) {
  int total = 0;
  if (auto* config = GameConfig::Instance(); config && config->currentLevelData)
    total = config->currentLevelData->totalSticker;
  int percent = Percent(stickerDoneCount, total);
  // The bar shows the exact share (2 of 3 fills 0.667); only the text is in whole percent.
  if (auto* img = processImage.get()) img->fillAmount = Fraction(stickerDoneCount, total);
  if (auto* t = processText.get()) t->SetText(std::to_string(percent) + "%");
}

void TimeOutPopUp::OnCloseButtonClicked() {
  // The loss pop-up is opened by the close action, which leaves its timing to the base class's
  // closing.
  ClosePopUp([] { PopUp<LossGamePopUp>::Init(); });
}

void TimeOutPopUp::OnAddTimeButtonClicked() {
  // The no-video callback captures a copy of the Ref and not this, so it does not depend on the
  // pop-up itself.
  eng::Ref<eng::Button> button = addTimeButton;
  ScreensAds::RequestRewarded("time_out",
                              eng::Bind(this,
                                        [](TimeOutPopUp& p) {
                                          p.ClosePopUp([] {
                                            if (auto* gp = GamePlayController::Instance()) gp->ContinueGame();
                                          });
                                        }),
                              [button] { PopUpHelpers::ShowNoAds(button); });
}

// ---- LossGamePopUp ----

void LossGamePopUp::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  PopUpBase::Deserialize(f, reader);
  reader.ReadRef(f, "homeButton", homeButton);
  reader.ReadRef(f, "replayButton", replayButton);
  reader.ReadRef(f, "skipLevelButton", skipLevelButton);
  reader.ReadRef(f, "lossAnimation", lossAnimation);
}

void LossGamePopUp::Awake() {
  Wire(homeButton, this, &LossGamePopUp::OnHomeButtonClicked);
  Wire(replayButton, this, &LossGamePopUp::OnReplayButtonClicked);
  Wire(skipLevelButton, this, &LossGamePopUp::OnSkipLevelButtonClicked);
}

void LossGamePopUp::SetUp() {
  PopUpBase::SetUp();
  ServicesBridge::Ads().ShowMRec();
}

// Replaces the base opening without calling it. Counted from here, the sound plays at 1 second,
// the buttons start to fade in at 2.5 and take input at 3.
void LossGamePopUp::ShowPopUp() {
  StartLevelEndShow(*this, lossAnimation.get(), kFadeDelay, kFade);
  eng::Tweens::DelayedCall(
      kSoundDelay,
      [] {
        if (auto* m = MusicManager::Current()) m->PlayGameOverSound();
      },
      true)
      ->SetTarget(this);
}

void LossGamePopUp::ClosePopUp(Action action) {
  PopUpBase::ClosePopUp(std::move(action));
  ServicesBridge::Ads().HideMRec();
}

void LossGamePopUp::OnHomeButtonClicked() { PopUpHelpers::GotoScene(SceneName::HOME_SCENE); }
void LossGamePopUp::OnReplayButtonClicked() { PopUpHelpers::GotoScene(SceneName::GAME_PLAY); }

void LossGamePopUp::OnSkipLevelButtonClicked() {
  eng::Ref<eng::Button> button = skipLevelButton;
  ScreensAds::RequestRewarded("skip_level", eng::Bind(this, &LossGamePopUp::SkipLevel),
                              [button] { PopUpHelpers::ShowNoAds(button); });
}

// Runs as the reward of the video. It unlocks by shown number first and then lets
// PlayNextLevelOrHome pick the entry, so the level is already open when its scene is requested.
void LossGamePopUp::SkipLevel() {
  auto* config = GameConfig::Instance();
  if (!config || !config->currentLevelData) {
    ComingSoonAndHome();
    return;
  }
  int next = config->currentLevelData->showId + 1;
  // Only a locked level is changed, so one with any other status keeps it. With showId 7 current,
  // level 8 goes from Lock to Unlock.
  if (UseProfile::GetLevelUnlockStatus(next) == LevelStatus::Lock) {
    UseProfile::SetLevelUnlockStatus(next, LevelStatus::Unlock);
    // The status setter leaves saving to the next save; a skip paid for with a video must
    // survive the game being closed right after it.
    eng::Store::Get().Save();
  }
  PlayNextLevelOrHome();
}

// ---- WinPopUp ----

void WinPopUp::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  PopUpBase::Deserialize(f, reader);
  reader.ReadRef(f, "homeButton", homeButton);
  reader.ReadRef(f, "replayButton", replayButton);
  reader.ReadRef(f, "nextButton", nextButton);
  reader.ReadRef(f, "winAnimation", winAnimation);
  reader.ReadRef(f, "confettiEffect", confettiEffect);
}

void WinPopUp::Awake() {
  Wire(homeButton, this, &WinPopUp::OnHomeButtonClicked);
  Wire(replayButton, this, &WinPopUp::OnReplayButtonClicked);
  Wire(nextButton, this, &WinPopUp::OnNextButtonClicked);
}

void WinPopUp::SetUp() {
  PopUpBase::SetUp();
  ServicesBridge::Ads().ShowMRec();
}

// The sound starts at once, unlike in the loss pop-up, and the buttons wait for the character. The
// base opening is not called here either.
void WinPopUp::ShowPopUp() {
  if (auto* m = MusicManager::Current()) m->PlayWinSound();
  StartLevelEndShow(*this, winAnimation.get(), kFadeDelay, kFade);
  if (auto* confetti = confettiEffect.get()) {
    // Particles live in the world: the emitter leaves the window's canvas for the top edge of
    // the camera's view, so the confetti falls across the level's picture.
    if (auto* camera = eng::Camera::main()) {
      eng::Transform* t = confetti->transform();
      // The emitter has no parent any more when the pop-up is shown a second time, hence the test.
      // Once detached it is reached only through confettiEffect and no longer moves or scales with
      // the window.
      if (t->parent()) t->SetParent(nullptr, false);
      // Viewport y is 1 at the top edge, so 1.02 lies just above it: in a view 10 units high
      // centred on 0, that is y = 5.2. Depth is then set to 0, the plane of the world, rather than
      // the camera's.
      eng::Vec3 top = camera->ViewportToWorldPoint({0.5f, 1.02f});
      t->SetPosition({top.x, top.y, 0});
      t->SetLocalScale(1.f);
    }
    // Without a camera the confetti still plays, from its place in the template.
    confetti->Play();
  }
}

void WinPopUp::ClosePopUp(Action action) {
  PopUpBase::ClosePopUp(std::move(action));
  ServicesBridge::Ads().HideMRec();
}

void WinPopUp::OnHomeButtonClicked() { PopUpHelpers::GotoScene(SceneName::HOME_SCENE); }

// The scene change is passed as the close action, so the MRec is hidden as part of leaving.
void WinPopUp::OnReplayButtonClicked() {
  ClosePopUp([] { PopUpHelpers::GotoScene(SceneName::GAME_PLAY); });
}

void WinPopUp::OnNextButtonClicked() {
  ClosePopUp([] { PlayNextLevelOrHome(); });
}

// ---- PopUpCharacter ----

void PopUpCharacter::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.Read(f, "mood", mood);
}

// Needs the AnimationPlayer on the same object; without one neither clip is defined. The mood is
// captured here, so changing it later has no effect, and a value other than "win" gives the losing
// poses.
void PopUpCharacter::Awake() {
  auto* player = GetComponent<eng::AnimationPlayer>();
  if (!player) return;
  const bool win = mood == "win";
  player->Define("appear", [win](eng::AnimationPlayer& p) {
    // Parts are found by path and skipped when absent, so one definition serves characters with
    // and without rays or a tear. Start poses are set each time so that a replay does not begin
    // from the last idle pose.
    if (auto* root = p.Part("Body")) {
      root->SetLocalScale(0.2f);
      p.Track(eng::Tweens::Scale(root, 1.f, 0.6f))->SetEase(eng::Ease::OutBack);
    }
    if (auto* arm = p.Part("Body/ArmLeft")) {
      arm->SetLocalRotation(0);
      p.Track(eng::Tweens::LocalRotate(arm, win ? -120.f : -20.f, 0.4f))
          ->SetDelay(0.4f)
          ->SetEase(eng::Ease::OutBack);
    }
    if (auto* arm = p.Part("Body/ArmRight")) {
      arm->SetLocalRotation(0);
      p.Track(eng::Tweens::LocalRotate(arm, win ? 120.f : 20.f, 0.4f))
          ->SetDelay(0.4f)
          ->SetEase(eng::Ease::OutBack);
    }
    if (auto* rays = p.Part("Rays")) {
      rays->SetLocalScale(0.f);
      p.Track(eng::Tweens::Scale(rays, 1.f, 0.8f))->SetEase(eng::Ease::OutCubic);
    }
    if (auto* tear = p.Part("Body/Head/Tear")) {
      tear->SetLocalPosition({-50, 20, 0});
      p.Track(eng::Tweens::LocalMoveY(tear, -30.f, 1.2f))->SetDelay(0.6f)->SetEase(eng::Ease::InQuad);
    }
    // The body is done at 0.6 seconds and the arms and rays at 0.8, within this length. The
    // winning idle starts its arms from the 120 degrees reached here.
    return 1.0f;
  });
  player->Define("idle", [win](eng::AnimationPlayer& p) {
    if (auto* head = p.Part("Body/Head")) {
      // Two yoyo legs go from -4 to 4 and back to -4, so the head ends each pass where the next
      // one begins.
      head->SetLocalRotation(win ? -4.f : -2.f);
      p.Track(eng::Tweens::LocalRotate(head, win ? 4.f : 2.f, 0.8f))
          ->SetEase(eng::Ease::InOutSine)
          ->SetLoops(2, eng::LoopType::Yoyo);
    }
    if (win) {
      // No start angle is set: the arm swings between the -120 that "appear" left and -100. The
      // even number of legs brings it back to -120, so passes join without a jump.
      if (auto* arm = p.Part("Body/ArmLeft"))
        p.Track(eng::Tweens::LocalRotate(arm, -100.f, 0.4f))
            ->SetEase(eng::Ease::InOutSine)
            ->SetLoops(4, eng::LoopType::Yoyo);
      if (auto* arm = p.Part("Body/ArmRight"))
        p.Track(eng::Tweens::LocalRotate(arm, 100.f, 0.4f))
            ->SetEase(eng::Ease::InOutSine)
            ->SetLoops(4, eng::LoopType::Yoyo);
    }
    // Turns on from the present angle instead of a fixed one, so the spin does not snap back:
    // eight passes of 45 degrees make a full turn.
    if (auto* rays = p.Part("Rays"))
      p.Track(eng::Tweens::LocalRotate(rays, rays->localRotation() - 45.f, 1.6f))->SetEase(eng::Ease::Linear);
    // Must match the tracks above: 2 legs of 0.8, 4 legs of 0.4 and the rays' 1.6 seconds all end
    // together.
    return 1.6f;
  });
}

}  // namespace plv
