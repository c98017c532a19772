// The pop-ups over a level in play: pause (switches, replay, home, resume), the quit
// confirmation, more hints and more time (each for a rewarded video). While the pause,
// more-hints or more-time pop-up is open the play state is Pause.
#pragma once
#include "platform/ui.h"
#include "screens/popup.h"
#include "screens/settings_popups.h"

namespace plv {

class PausePopUp : public PopUp<PausePopUp>, public SoundSwitches {
 public:
  static const char* ClassName() { return "PausePopUp"; }
  eng::Ref<eng::Button> homeButton, replayButton, closeButton, cheatButton;

  void SetUp() override;
  void OnHomeButtonClick();
  void OnReplayButtonClick();
  void OnCloseButtonClick();
  void SetCheatButtonColor();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

class QuitGamePopUp : public PopUp<QuitGamePopUp> {
 public:
  static const char* ClassName() { return "QuitGamePopUp"; }
  eng::Ref<eng::Button> closeButton, quitButton;
  void SetUp() override;
  void ClosePopUp(Action action = nullptr) override;
  void OnCloseButtonClicked();
  void OnQuitButtonClicked();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

class GetMoreHintPopUp : public PopUp<GetMoreHintPopUp> {
 public:
  static const char* ClassName() { return "GetMoreHintPopUp"; }
  eng::Ref<eng::Button> closeButton, watchAdButton;
  void SetUp() override;
  void ClosePopUp(Action action = nullptr) override;
  void OnCloseButtonClicked();
  void OnWatchAdButtonClicked();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

class GetMoreTimePopUp : public PopUp<GetMoreTimePopUp> {
 public:
  static const char* ClassName() { return "GetMoreTimePopUp"; }
  eng::Ref<eng::Button> closeButton, watchAdButton;
  void SetUp() override;
  void ClosePopUp(Action action = nullptr) override;
  void OnCloseButtonClicked();
  void OnWatchAdButtonClicked();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

// Shared pieces of the level pop-ups.
namespace PopUpHelpers {
void GotoScene(const std::string& scene);
// Pause while a pop-up is open; Playing again on closing only while the state is still Pause.
void PauseGame();
void ResumeGame();
// The red "no video" text at a button.
void ShowNoAds(const eng::Ref<eng::Button>& button);
eng::Color SuccessColor();
template <class C, class F>
void Wire(const eng::Ref<eng::Button>& button, C* self, F f) {
  if (auto* b = button.get()) b->onClick.AddListener(eng::Bind(self, f));
}
}  // namespace PopUpHelpers

}  // namespace plv
