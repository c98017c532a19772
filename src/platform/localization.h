// The CSV-keyed localisation table: one text per key and language, read from language files
// through a load function that the game supplies, and the localised-text widget base.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"

namespace eng {

using Json = nlohmann::json;  // as in template.h; object.h only forward-declares it

namespace Localization {
// Given a file name ("Localization", "French", ...), answers the file's bytes, or nothing.
using LoadFunction = std::function<std::optional<std::string>(const std::string& name)>;
// Given the same name, answers the file it reads, for log lines (nullptr: the name itself).
using FileNamer = std::function<std::string(const std::string& name)>;
void SetLoadFunction(LoadFunction load, FileNamer namer = nullptr);
// Reads a language file in the game's CSV layout into the table, merging with what is there.
// Answers false (logged) when the file is invalid; rows read before a fault stay. `source`
// names the file in log lines (text after a closing quote is dropped and logged once a file,
// with its line and column).
bool LoadCsv(const std::string& bytes, const std::string& source = "");
// The current language's text for a key: an empty cell gives the row's first cell; an unknown
// key gives the key itself. Loads "Localization" through the load function on first use.
std::string Get(const std::string& key);
bool HasKey(const std::string& key);
std::string CurrentLanguage();
// Makes a language current when the table has its column (loading its file first through the
// load function when needed); answers whether it is now current. Tells every localised widget.
bool SetCurrentLanguage(const std::string& language);
std::vector<std::string> Languages();
void Clear();  // tests

// Called after the current language changes (widgets re-localise).
using Token = int;
Token AddLanguageChangedListener(std::function<void()> listener);
void RemoveLanguageChangedListener(Token token);
}  // namespace Localization

// Base of localised-text widgets: writes the translation of `key` into the Text of its object
// when it starts, when enabled after that, and when the language changes.
class LocalizedText : public Component {
 public:
  std::string key;
  void Localize();
  // The text to show for a translation (subclasses change case).
  virtual std::string Transform(const std::string& translated) { return translated; }
  void Deserialize(const Json& fields, TemplateReader& reader) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool startedOnce = false;
  int token = 0;
};

}  // namespace eng
