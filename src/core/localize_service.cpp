/*
 * Ties the stored language choice to the text files and to the case rules. Init registers
 * LoadFunction and FileName with the table first, then keeps a stored choice or tries the device's
 * language, and writes a first choice only once its file has loaded. A language name reaches a
 * resource path in LoadFunction and FileName only after IsSupported accepts it. The case helpers
 * ask for the current language on each call, so they follow a language switch without being told.
 */
#include "core/localize_service.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/os.h"
#include "platform/store.h"

namespace plv {

REGISTER_COMPONENT(UILocalizeToUpper);
REGISTER_COMPONENT(UILocalizeFirstUpper);
REGISTER_COMPONENT(UILocalizeWithNumber);

namespace {
// Init takes the presence of this key as the sign that a language was already chosen; under
// another name, saved choices would be passed over and the device asked again.
const char* kLanguageKey = "Language";
const char* kEnglish = "English";
}  // namespace

const std::vector<std::string>& LocalizeService::SupportedLanguage() {
  static const std::vector<std::string> list = {
      "English", "Arabic",     "Chinese", "French",  "German", "Indonesian", "Italian",    "Japanese",
      "Korean",  "Portuguese", "Russian", "Spanish", "Thai",   "Turkish",    "Vietnamese", "Unknown"};
  return list;
}

bool LocalizeService::IsSupported(const std::string& language) {
  const auto& list = SupportedLanguage();
  return std::find(list.begin(), list.end(), language) != list.end();
}

// Joins the name in unchecked, so callers test it with IsSupported first. "French" gives
// "Localization/Localization-French.csv", while English has no suffix.
std::string LocalizeService::ResourcePath(const std::string& language) {
  return language == kEnglish ? "Localization/Localization.csv"
                              : "Localization/Localization-" + language + ".csv";
}

std::string LocalizeService::StoredLanguage() {
  auto& store = eng::Store::Get();
  std::string stored = store.GetString(kLanguageKey, kEnglish);
  if (IsSupported(stored)) return stored;
  // Whatever is stored must never reach a resource path unchecked.
  eng::Log::Warning("LocalizeService: the stored language is not one we support; English is used");
  // With the key rewritten, the next call finds a supported name and does not warn again.
  store.SetString(kLanguageKey, kEnglish);
  return kEnglish;
}

namespace {
std::string g_rawDeviceLanguage;

std::string RawDeviceLanguage() {
  if (!g_rawDeviceLanguage.empty()) return g_rawDeviceLanguage;
  // The first variable that is set and not empty wins, so an empty LC_ALL still lets LANG decide.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "";
}
}  // namespace

void LocalizeService::SetRawDeviceLanguage(const std::string& raw) { g_rawDeviceLanguage = raw; }

bool LocalizeService::IsHindi(const std::string& raw) {
  std::string v;
  for (char c : raw) v += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v == "hindi" || v == "unknown") return true;
  // Cuts at the first separator, so "hi_IN.UTF-8" and "hi-IN" both leave "hi", while "pl_PL"
  // leaves "pl" and fails. An empty string fails too, which sends an unnamed device language to
  // English.
  return v.substr(0, v.find_first_of("_-.@")) == "hi";
}

std::string LocalizeService::DeviceLanguageChoice() {
  std::string device = eng::OS::DeviceLanguage();
  if (device == "Unknown") return IsHindi(RawDeviceLanguage()) ? "Unknown" : kEnglish;
  return IsSupported(device) ? device : kEnglish;
}

std::optional<std::string> LocalizeService::LoadFunction(const std::string& mode) {
  bool fromStore = mode == "Localization";
  std::string language = fromStore ? StoredLanguage() : mode;
  if (!IsSupported(language)) {
    eng::Log::Warning("LocalizeService: no language file for '" + language + "'");
    return std::nullopt;
  }
  auto text = eng::Resources::LoadText(ResourcePath(language));
  // The English fallback is kept for the stored language. A language asked for by name gets
  // nothing back, so Init can tell that its file failed and choose for itself.
  if (!text && fromStore && language != kEnglish) {
    // The stored language's file is gone: show English rather than bare keys.
    eng::Log::Warning("LocalizeService: the file of the stored language " + language +
                      " is missing; English is used");
    eng::Store::Get().SetString(kLanguageKey, kEnglish);
    text = eng::Resources::LoadText(ResourcePath(kEnglish));
  }
  if (!text) eng::Log::Warning("LocalizeService: language file " + ResourcePath(language) + " is missing");
  return text;
}

std::string LocalizeService::FileName(const std::string& mode) {
  // Reads the store directly instead of through StoredLanguage, so asking for a name to log
  // neither warns nor rewrites the key. An unsupported name comes back as the mode itself.
  std::string language = mode == "Localization" ? eng::Store::Get().GetString(kLanguageKey, kEnglish) : mode;
  return IsSupported(language) ? ResourcePath(language) : mode;
}

void LocalizeService::Init() {
  eng::Localization::SetLoadFunction(&LocalizeService::LoadFunction, &LocalizeService::FileName);
  auto& store = eng::Store::Get();
  if (store.HasKey(kLanguageKey)) {
    StoredLanguage();  // checks (and corrects) it now; the table loads it on first use
    return;
  }
  std::string language = DeviceLanguageChoice();
  // Success is judged by SetCurrentLanguage, not by the load, so a missing file and a table
  // without that language are handled alike.
  auto tryLanguage = [](const std::string& name) {
    if (auto bytes = LoadFunction(name)) eng::Localization::LoadCsv(*bytes, FileName(name));
    return eng::Localization::SetCurrentLanguage(name);
  };
  // A language whose file does not load is not made current: English instead.
  if (!tryLanguage(language)) {
    if (language == kEnglish || !tryLanguage(kEnglish)) return;  // nothing stored: next start tries again
    language = kEnglish;
  }
  // Reached only with a language that was made current, so a failed first start leaves no key that
  // would stop the next one from trying again.
  store.SetString(kLanguageKey, language);
}

std::string LocalizeService::CultureOf(const std::string& language) {
  static const std::pair<const char*, const char*> map[] = {
      {"English", "en"}, {"Arabic", "ar"},     {"Chinese", "zh"},    {"French", "fr"},
      {"German", "de"},  {"Indonesian", "id"}, {"Italian", "it"},    {"Japanese", "ja"},
      {"Korean", "ko"},  {"Portuguese", "pt"}, {"Russian", "ru"},    {"Spanish", "es"},
      {"Thai", "th"},    {"Turkish", "tr"},    {"Vietnamese", "vi"}, {"Unknown", "hi"}};
  for (auto& [name, code] : map)
    if (language == name) return code;
  return "en";
}

namespace {
icu::Locale CurrentLocale() {
  return icu::Locale(LocalizeService::CultureOf(eng::Localization::CurrentLanguage()).c_str());
}
std::string ToUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}
}  // namespace

// The locale matters for more than accents: "i" becomes "I" in English but a dotted capital in
// Turkish.
std::string ToUpperCulture(const std::string& text) {
  auto s = icu::UnicodeString::fromUTF8(text);
  return ToUtf8(s.toUpper(CurrentLocale()));
}

std::string ToLowerCulture(const std::string& text) {
  auto s = icu::UnicodeString::fromUTF8(text);
  return ToUtf8(s.toLower(CurrentLocale()));
}

std::string FirstUpperCulture(const std::string& text) {
  if (text.empty()) return text;
  icu::Locale locale = CurrentLocale();
  auto s = icu::UnicodeString::fromUTF8(text);
  s.toLower(locale);
  // Steps over one whole code point, which may be two UTF-16 units, so a surrogate pair is not
  // split between head and tail. "hELLO" is lowered to "hello", split into "h" and "ello", and
  // returned as "Hello".
  int32_t firstLen = s.moveIndex32(0, 1);
  icu::UnicodeString head(s, 0, firstLen);
  icu::UnicodeString tail(s, firstLen);
  head.toUpper(locale);
  return ToUtf8(head) + ToUtf8(tail);
}

namespace {
// Must run before the widget's text is replaced by a translation, or the translation would be
// taken as the key. A key that is already set wins over the text.
void KeyFromSceneText(eng::LocalizedText& widget) {
  if (!widget.key.empty()) return;
  if (auto* text = widget.GetComponent<eng::Text>()) widget.key = text->text;
}
}  // namespace

void UILocalizeToUpper::Awake() { KeyFromSceneText(*this); }
void UILocalizeFirstUpper::Awake() { KeyFromSceneText(*this); }

void UILocalizeWithNumber::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "txtText", txtText);
  reader.Read(f, "key", key);
  reader.Read(f, "number", number);
}

void UILocalizeWithNumber::Refresh() {
  if (auto* t = txtText.get()) t->SetText(eng::Localization::Get(key) + " " + std::to_string(number));
}

}  // namespace plv
