// The settings pop-up (music, sound and vibration switches, policy and terms links, the
// language) and the language box with its entries.
#pragma once
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/template.h"
#include "platform/ui.h"
#include "screens/popup.h"

namespace plv {

// One switch: a button with its on and off objects.
struct SwitchPair {
  eng::Ref<eng::Button> button;
  eng::Ref<eng::GameObject> on, off;
  void Show(bool value) const;
};

// The sound, music and vibration switches the pause and settings pop-ups share: a tap flips
// the profile's flag and shows its on or off mark to match.
class SoundSwitches {
 public:
  eng::Ref<eng::Button> musicButton;
  eng::Ref<eng::GameObject> musicOn, musicOff;
  eng::Ref<eng::Button> soundButton;
  eng::Ref<eng::GameObject> soundOn, soundOff;
  eng::Ref<eng::Button> vibrationButton;
  eng::Ref<eng::GameObject> vibrationOn, vibrationOff;

  void OnSoundButtonClick();
  void OnMusicButtonClick();
  void OnVibrationButtonClick();

 protected:
  ~SoundSwitches() = default;
  void ReadSwitches(const eng::Json& fields, eng::TemplateReader& reader);
  // `self` is the pop-up that holds the switches: a tap after it is gone does nothing.
  template <class C>
  void WireSwitches(C* self) {
    if (auto* b = soundButton.get())
      b->onClick.AddListener(eng::Bind(self, &SoundSwitches::OnSoundButtonClick));
    if (auto* b = musicButton.get())
      b->onClick.AddListener(eng::Bind(self, &SoundSwitches::OnMusicButtonClick));
    if (auto* b = vibrationButton.get())
      b->onClick.AddListener(eng::Bind(self, &SoundSwitches::OnVibrationButtonClick));
  }
  // Shows each switch as the profile has it.
  void ShowSwitches() const;
};

class SettingPopUp : public PopUp<SettingPopUp>, public SoundSwitches {
 public:
  static const char* ClassName() { return "SettingPopUp"; }
  eng::Ref<eng::Button> privacyButton, termsButton, languageButton;
  eng::Ref<eng::Text> languageText;
  eng::Ref<eng::Button> closeButton, cheatButton;

  void SetUp() override;
  void OpenPrivacy();
  void OpenTerm();
  void OnLanguageButtonClick();
  void OnCloseButtonClick();
  void SetCheatButtonColor();
  void RefreshLanguageText();
  // The current language's shown name: its translation, or "Hindi" for Unknown.
  static std::string CurrentLanguageName();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

class LanguageItem : public eng::Component {
 public:
  eng::Ref<eng::Text> languageText;
  eng::Ref<eng::Image> selectedImage;
  std::function<void(LanguageItem*)> _clickAction;
  std::optional<std::string> _language;
  eng::SpritePtr onSprite, offSprite;
  eng::Ref<eng::Button> button;

  void Init(const std::string& language, std::function<void(LanguageItem*)> clickAction);
  void ActiveSelected(bool isSelect);
  bool IsSelected() const { return selected; }
  void OnClickFlagButton();
  // The entry's label: the name, or "Name  (translation)" when the current language is not
  // English; Unknown reads "Hindi".
  static std::string GetLanguageText(const std::string& language);
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  bool selected = false;
};

class LanguageBox : public PopUp<LanguageBox> {
 public:
  static const char* ClassName() { return "LanguageBox"; }
  std::vector<std::string> flagDict;  // the offered languages, in order
  eng::Ref<eng::Transform> parentGroup;
  eng::TemplatePtr sampleFlagButton;
  std::vector<eng::Ref<LanguageItem>> _flagItems;
  Action _changeLanguageAction;
  eng::Ref<eng::Button> closeButton;
  bool IsFisrtInit = true;

  void SetUp(Action changeLanguageAction);
  using PopUpBase::SetUp;
  void InitLanguage();
  void OnSelectFlagItem(LanguageItem* item);
  void OnClickLanguage(const std::string& language);
  void ClosePopUp(Action action = nullptr) override;
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

}  // namespace plv
