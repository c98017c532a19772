// The pop-ups that end a level: time-out (progress, continue for a rewarded video), loss
// (replay, home, skip for a rewarded video) and win (next, replay, home). The loss and win
// pop-ups open with their character's animation and fade their buttons in after it.
#pragma once
#include <string>

#include "platform/render.h"
#include "platform/ui.h"
#include "screens/popup.h"

namespace plv {

class TimeOutPopUp : public PopUp<TimeOutPopUp> {
 public:
  static const char* ClassName() { return "TimeOutPopUp"; }
  eng::Ref<eng::Button> closeButton, addTimeButton;
  eng::Ref<eng::Image> processImage;
  eng::Ref<eng::Text> processText;

  void SetUp() override;
  void ClosePopUp(Action action = nullptr) override;
  void SetProcessValue(int stickerDoneCount);
  // `done` out of `total` as the bar's fill, clamped to 0..1; 0 when the total is 0 or less.
  static float Fraction(int done, int total);
  // Whole percent of `done` out of `total` (truncated), clamped to 0..100; 0 when the total
  // is 0 or less.
  static int Percent(int done, int total);
  void OnCloseButtonClicked();
  void OnAddTimeButtonClicked();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

class LossGamePopUp : public PopUp<LossGamePopUp> {
 public:
  static const char* ClassName() { return "LossGamePopUp"; }
  eng::Ref<eng::Button> homeButton, replayButton, skipLevelButton;
  eng::Ref<eng::AnimationPlayer> lossAnimation;
  static constexpr float kSoundDelay = 1.f, kFadeDelay = 2.5f, kFade = 0.5f;

  void SetUp() override;
  void ShowPopUp() override;
  void ClosePopUp(Action action = nullptr) override;
  void OnHomeButtonClicked();
  void OnReplayButtonClicked();
  void OnSkipLevelButtonClicked();
  // The reward of "skip_level": the next level unlocked (and saved), then played; after the
  // last level, the coming-soon text and home.
  void SkipLevel();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

class WinPopUp : public PopUp<WinPopUp> {
 public:
  static const char* ClassName() { return "WinPopUp"; }
  eng::Ref<eng::Button> homeButton, replayButton, nextButton;
  eng::Ref<eng::AnimationPlayer> winAnimation;
  eng::Ref<eng::ParticleEmitter> confettiEffect;
  static constexpr float kFadeDelay = 3.f, kFade = 0.5f;

  void SetUp() override;
  void ShowPopUp() override;
  void ClosePopUp(Action action = nullptr) override;
  void OnHomeButtonClicked();
  void OnReplayButtonClicked();
  void OnNextButtonClicked();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

// Plays the next catalogue entry after the current level (the entry at its shown number), or
// shows the coming-soon text and goes home after the last one.
void PlayNextLevelOrHome();

// The win/lose character of the level-end pop-ups: defines its "appear" and "idle"
// animations on the AnimationPlayer of its object from its parts.
class PopUpCharacter : public eng::Component {
 public:
  std::string mood = "win";  // "win" or "lose"
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

}  // namespace plv
