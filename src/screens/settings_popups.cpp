/*
 * Shows the settings window and the language picker opened from it. A switch tap flips a flag in
 * UseProfile and then redraws the marks from that flag, so the pop-up keeps no copy of its own. A
 * language pick runs from LanguageItem through its click action into LanguageBox, which moves the
 * mark, loads the texts, refreshes the widgets, calls back to SettingPopUp and closes. The two
 * windows also hand the MRec ad over: settings shows it, the box hides it while open and shows it
 * again on closing.
 */
#include "screens/settings_popups.h"

#include "core/config.h"
#include "core/event_dispatcher.h"
#include "core/localize_service.h"
#include "core/music_manager.h"
#include "core/services_bridge.h"
#include "core/use_profile.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/store.h"
#include "screens/ads_bridge.h"

namespace plv {

REGISTER_COMPONENT(SettingPopUp);
REGISTER_COMPONENT(LanguageItem);
REGISTER_COMPONENT(LanguageBox);

// Sets the two marks to opposite states, so one shows at a time. Either object may be missing from
// the template; the other is still set.
void SwitchPair::Show(bool value) const {
  if (auto* o = on.get()) o->SetActive(value);
  if (auto* o = off.get()) o->SetActive(!value);
}

namespace {
template <class C, class F>
void Wire(eng::Ref<eng::Button>& button, C* self, F f) {
  if (auto* b = button.get()) b->onClick.AddListener(eng::Bind(self, f));
}
}  // namespace

// ---- SoundSwitches ----

void SoundSwitches::ReadSwitches(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "musicButton", musicButton);
  reader.ReadRef(f, "musicOn", musicOn);
  reader.ReadRef(f, "musicOff", musicOff);
  reader.ReadRef(f, "soundButton", soundButton);
  reader.ReadRef(f, "soundOn", soundOn);
  reader.ReadRef(f, "soundOff", soundOff);
  reader.ReadRef(f, "vibrationButton", vibrationButton);
  reader.ReadRef(f, "vibrationOn", vibrationOn);
  reader.ReadRef(f, "vibrationOff", vibrationOff);
}

// Reads all three flags afresh, so a change made elsewhere shows up the next time the pop-up is
// set up.
void SoundSwitches::ShowSwitches() const {
  SwitchPair{soundButton, soundOn, soundOff}.Show(UseProfile::OnSound());
  SwitchPair{musicButton, musicOn, musicOff}.Show(UseProfile::OnMusic());
  SwitchPair{vibrationButton, vibrationOn, vibrationOff}.Show(UseProfile::OnVibration());
}

// The mark is drawn from the flag read back after the write, not from the value computed here, so
// it shows what the profile holds. The music and vibration handlers work the same way.
void SoundSwitches::OnSoundButtonClick() {
  UseProfile::SetOnSound(!UseProfile::OnSound());
  SwitchPair{soundButton, soundOn, soundOff}.Show(UseProfile::OnSound());
}

void SoundSwitches::OnMusicButtonClick() {
  UseProfile::SetOnMusic(!UseProfile::OnMusic());
  SwitchPair{musicButton, musicOn, musicOff}.Show(UseProfile::OnMusic());
}

void SoundSwitches::OnVibrationButtonClick() {
  UseProfile::SetOnVibration(!UseProfile::OnVibration());
  SwitchPair{vibrationButton, vibrationOn, vibrationOff}.Show(UseProfile::OnVibration());
}

// ---- SettingPopUp ----

void SettingPopUp::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  PopUpBase::Deserialize(f, reader);
  ReadSwitches(f, reader);
  reader.ReadRef(f, "privacyButton", privacyButton);
  reader.ReadRef(f, "termsButton", termsButton);
  reader.ReadRef(f, "languageButton", languageButton);
  reader.ReadRef(f, "languageText", languageText);
  reader.ReadRef(f, "closeButton", closeButton);
  reader.ReadRef(f, "cheatButton", cheatButton);
}

// Needs the button references that Deserialize reads. The cheat button is hidden here, whatever
// state the template gives it.
void SettingPopUp::Awake() {
  WireSwitches(this);
  Wire(privacyButton, this, &SettingPopUp::OpenPrivacy);
  Wire(termsButton, this, &SettingPopUp::OpenTerm);
  Wire(languageButton, this, &SettingPopUp::OnLanguageButtonClick);
  Wire(closeButton, this, &SettingPopUp::OnCloseButtonClick);
  if (auto* b = cheatButton.get()) b->gameObject()->SetActive(false);
  // A link this build does not have shows its button greyed out rather than one that does
  // nothing when tapped.
  if (auto* b = privacyButton.get()) b->interactable = Config::IsLinkSet(Config::LinkPolicy);
  if (auto* b = termsButton.get()) b->interactable = Config::IsLinkSet(Config::LinkTerm);
}

// "Unknown" is answered before the text lookup, because it is a language code with a fixed shown
// name and not a key to translate.
std::string SettingPopUp::CurrentLanguageName() {
  std::string current = eng::Localization::CurrentLanguage();
  if (current == "Unknown") return "Hindi";
  return eng::Localization::Get(current);
}

void SettingPopUp::RefreshLanguageText() {
  if (auto* t = languageText.get()) t->SetText(CurrentLanguageName());
}

// Fills in everything that can differ between openings: the language name, the switch marks and
// the ad.
void SettingPopUp::SetUp() {
  PopUpBase::SetUp();
  RefreshLanguageText();
  ShowSwitches();
  ServicesBridge::Ads().ShowMRec();
}

void SettingPopUp::OpenPrivacy() { OpenGameLink(Config::LinkPolicy, "privacy policy"); }
void SettingPopUp::OpenTerm() { OpenGameLink(Config::LinkTerm, "terms of use"); }

// The box gets RefreshLanguageText as its callback, because this window stays open beneath it and
// its language line must follow the pick.
void SettingPopUp::OnLanguageButtonClick() {
  if (auto* box = PopUp<LanguageBox>::Init()) box->SetUp(eng::Bind(this, &SettingPopUp::RefreshLanguageText));
}

// Hiding the MRec is passed as the close action, which pairs it with the ShowMRec in SetUp.
void SettingPopUp::OnCloseButtonClick() {
  ClosePopUp([] { ServicesBridge::Ads().HideMRec(); });
}

void SettingPopUp::SetCheatButtonColor() {
  auto* b = cheatButton.get();
  if (!b) return;
  if (auto* img = b->GetComponent<eng::Image>())
    img->color = UseProfile::IsCheat() ? eng::Color{0, 1, 0, 1} : eng::Color{0.5f, 0.5f, 0.5f, 1};
}

// ---- LanguageItem ----

void LanguageItem::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "languageText", languageText);
  reader.ReadRef(f, "selectedImage", selectedImage);
  reader.Read(f, "onSprite", onSprite);
  reader.Read(f, "offSprite", offSprite);
  reader.ReadRef(f, "button", button);
}

// A button named by the template wins; otherwise the one on the same object is used. With neither,
// the entry shows but cannot be picked.
void LanguageItem::Awake() {
  if (!button) button.Reset(GetComponent<eng::Button>());
  if (auto* b = button.get()) b->onClick.AddListener(eng::Bind(this, &LanguageItem::OnClickFlagButton));
}

// The label depends on the current language, so it is rebuilt each time the entry is enabled.
// Before Init there is no language yet, and the text is left alone.
void LanguageItem::OnEnable() {
  if (_language)
    if (auto* t = languageText.get()) t->SetText(GetLanguageText(*_language));
}

void LanguageItem::Init(const std::string& language, std::function<void(LanguageItem*)> clickAction) {
  _language = language;
  _clickAction = std::move(clickAction);
  if (auto* t = languageText.get()) t->SetText(GetLanguageText(language));
}

// Only records and draws the state. Keeping a single entry selected is the job of
// LanguageBox::OnSelectFlagItem.
void LanguageItem::ActiveSelected(bool isSelect) {
  selected = isSelect;
  if (auto* img = selectedImage.get()) img->sprite = isSelect ? onSprite : offSprite;
}

void LanguageItem::OnClickFlagButton() {
  eng::Ref<LanguageItem> self(this);
  if (_clickAction) _clickAction(this);
  // The pick may close the box; the click sound plays whatever happened to the entry.
  (void)self;
  if (auto* m = MusicManager::Current()) m->PlayClickSound();
}

// With English current, "Spanish" stays "Spanish". With another language current and "Español" as
// the translation of that key, it becomes "Spanish  (Español)". "Unknown" is never looked up: it
// gives "Hindi", or "Hindi  (Hindi)" outside English.
std::string LanguageItem::GetLanguageText(const std::string& language) {
  std::string name = language == "Unknown" ? "Hindi" : language;
  if (eng::Localization::CurrentLanguage() == "English") return name;
  std::string translated = language == "Unknown" ? "Hindi" : eng::Localization::Get(language);
  return name + "  (" + translated + ")";
}

// ---- LanguageBox ----

void LanguageBox::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  PopUpBase::Deserialize(f, reader);
  // An array in the template replaces the list, and elements that are not strings are skipped. If
  // nothing usable remains, the list is empty and Awake fills it with the supported languages.
  if (f.contains("flagDict") && f["flagDict"].is_array()) {
    flagDict.clear();
    for (auto& v : f["flagDict"])
      if (v.is_string()) flagDict.push_back(v.get<std::string>());
  }
  reader.ReadRef(f, "parentGroup", parentGroup);
  reader.Read(f, "sampleFlagButton", sampleFlagButton);
  reader.ReadRef(f, "closeButton", closeButton);
}

void LanguageBox::Awake() {
  if (auto* b = closeButton.get())
    b->onClick.AddListener(eng::Bind(this, [](LanguageBox& p) { p.ClosePopUp(); }));
  // A window that names no languages offers every one we have files for.
  if (flagDict.empty()) flagDict = LocalizeService::SupportedLanguage();
}

// The entries are built and the callback is kept on the first call only, so a repeated call does
// not add a second set of entries. The ad is hidden on every call.
void LanguageBox::SetUp(Action changeLanguageAction) {
  ServicesBridge::Ads().HideMRec();
  if (!IsFisrtInit) return;
  IsFisrtInit = false;
  InitLanguage();
  _changeLanguageAction = std::move(changeLanguageAction);
}

void LanguageBox::InitLanguage() {
  _flagItems.clear();
  if (!sampleFlagButton) {
    eng::Log::Error("LanguageBox: no entry template; the box lists no language");
    return;
  }
  // Without a group in the template, the entries go directly under the box.
  eng::Transform* parent = parentGroup ? parentGroup.get() : transform();
  const std::string current = eng::Localization::CurrentLanguage();
  for (const std::string& language : flagDict) {
    eng::GameObject* object = eng::Instantiate(sampleFlagButton, parent);
    LanguageItem* item = object ? object->GetComponent<LanguageItem>() : nullptr;
    if (!item) {
      // A copy without LanguageItem is destroyed so that no dead entry stays in the list. The loop
      // ends there because each further copy would come from the same template.
      if (object) eng::Destroy(object);
      eng::Log::Error("LanguageBox: the entry template holds no LanguageItem");
      return;
    }
    // Enabling comes before Init, so OnEnable may find no language; Init then sets the label
    // itself.
    object->SetActive(true);
    // The language is captured by value, since the callback outlives this loop. The mark moves
    // first because OnClickLanguage ends by closing the box.
    item->Init(language, eng::Bind(this, [language](LanguageBox& box, LanguageItem* picked) {
                 box.OnSelectFlagItem(picked);
                 box.OnClickLanguage(language);
               }));
    item->ActiveSelected(language == current);
    object->name = language;
    _flagItems.emplace_back(item);
  }
}

// Goes over every entry and compares pointers, so the old mark is cleared in the same pass that
// sets the new one.
void LanguageBox::OnSelectFlagItem(LanguageItem* item) {
  for (auto& ref : _flagItems)
    if (auto* i = ref.get()) i->ActiveSelected(i == item);
}

// Picking the current language skips loading and saving, but still refreshes the texts, notifies
// the listeners and closes the box.
void LanguageBox::OnClickLanguage(const std::string& language) {
  if (eng::Localization::CurrentLanguage() != language) {
    // The language is switched (and stored) only once its file has loaded, through the
    // table's load function: a missing or broken file keeps the current language rather than
    // leaving every text on its key.
    if (!eng::Localization::SetCurrentLanguage(language)) {
      eng::Log::Error("LanguageBox: the " + language + " texts could not be loaded; the language stays " +
                      eng::Localization::CurrentLanguage());
      // OnSelectFlagItem has already marked the failed pick, so the mark is moved back to the
      // entry of the language still in use.
      const std::string current = eng::Localization::CurrentLanguage();
      for (auto& ref : _flagItems)
        if (auto* i = ref.get()) i->ActiveSelected(i->_language && *i->_language == current);
    } else {
      eng::Store::Get().Save();
    }
  }
  // These steps come after the switch so that widgets, callback and event listeners read the new
  // texts. Closing stays last, as the box's entries and callback are used up to that point.
  for (auto* widget : eng::FindObjectsOfType<eng::LocalizedText>()) widget->Localize();
  for (auto* widget : eng::FindObjectsOfType<UILocalizeWithNumber>()) widget->Refresh();
  if (_changeLanguageAction) _changeLanguageAction();
  EventDispatcher::Instance()->PostEvent(EventID::CHANGE_LANGUAGE);
  ClosePopUp();
}

// Both the close button and a pick end here, so either way out brings back the MRec that SetUp
// hid.
void LanguageBox::ClosePopUp(Action action) {
  PopUpBase::ClosePopUp(std::move(action));
  ServicesBridge::Ads().ShowMRec();
}

}  // namespace plv
