// Picks the first-run language, supplies the table's load function (language name -> file),
// and the three text widgets that change case or add a number.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/localization.h"
#include "platform/ui.h"

namespace plv {

class LocalizeService : public IService {
 public:
  // The languages we have files for, in this order. "Unknown" is the platform's value for a
  // language it does not name; we treat it as Hindi (file Localization-Unknown).
  static const std::vector<std::string>& SupportedLanguage();
  static bool IsSupported(const std::string& language);

  void Init() override;

  // The table's load function. "Localization" means the stored language; "English" is the
  // file "Localization", any other supported name "Localization-" + name. Nothing for a name
  // we do not support or a file that does not exist.
  static std::optional<std::string> LoadFunction(const std::string& mode);
  // The resource LoadFunction(mode) reads, for log lines ("Localization/Localization-French.csv").
  static std::string FileName(const std::string& mode);

  // The stored "Language" when it is supported; otherwise English, and the store is corrected.
  static std::string StoredLanguage();
  // The device language when we support it, else English. The platform answers "Unknown" for
  // every language it does not name (Polish as well as Hindi), so an Unknown answer counts as
  // Hindi only when the raw device language (the --lang value, else the locale variables) is
  // Hindi ("hi", "hi_IN", "Hindi") or is literally "Unknown".
  static std::string DeviceLanguageChoice();
  // The raw device language as given on the command line ("" : read the locale variables).
  static void SetRawDeviceLanguage(const std::string& raw);
  static bool IsHindi(const std::string& raw);
  // The resource path of a language's file.
  static std::string ResourcePath(const std::string& language);
  // ICU locale of a language name, for case rules ("tr" for Turkish, "hi" for Unknown).
  static std::string CultureOf(const std::string& language);
};

// Case conversion under the current language's rules (UTF-8 in and out).
std::string ToUpperCulture(const std::string& text);
std::string ToLowerCulture(const std::string& text);
// Lower case with the first character in upper case; "" stays "".
std::string FirstUpperCulture(const std::string& text);

class UILocalizeToUpper : public eng::LocalizedText {
 public:
  std::string Transform(const std::string& translated) override { return ToUpperCulture(translated); }

 protected:
  void Awake() override;  // an empty key is taken from the text written in the scene
};

class UILocalizeFirstUpper : public eng::LocalizedText {
 public:
  std::string Transform(const std::string& translated) override { return FirstUpperCulture(translated); }

 protected:
  void Awake() override;
};

class UILocalizeWithNumber : public eng::Component {
 public:
  eng::Ref<eng::Text> txtText;
  std::string key;
  int number = 0;
  void Refresh();  // translation + " " + number
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Start() override { Refresh(); }
  void OnEnable() override { Refresh(); }
};

}  // namespace plv
