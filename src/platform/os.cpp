// Operating-system services: links, haptics, device language, the data dir, reachability.
#include "platform/os.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "platform/engine.h"
#include "platform/log.h"

namespace eng {
namespace OS {

namespace {
std::mutex g_mutex;
std::function<bool(const std::string&)> g_urlOpener;
std::string g_language;  // set from --lang; empty: read the environment
bool g_languageSet = false;
std::string g_dataDir;
std::atomic<bool> g_reachable{true};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// The game's 15 named languages by English name and ISO 639-1 code.
struct Language {
  const char* name;
  const char* code;
};
constexpr Language kLanguages[] = {
    {"English", "en"},    {"Arabic", "ar"},  {"Chinese", "zh"},  {"French", "fr"},  {"German", "de"},
    {"Indonesian", "id"}, {"Italian", "it"}, {"Japanese", "ja"}, {"Korean", "ko"},  {"Portuguese", "pt"},
    {"Russian", "ru"},    {"Spanish", "es"}, {"Thai", "th"},     {"Turkish", "tr"}, {"Vietnamese", "vi"},
};
}  // namespace

bool OpenURL(const std::string& url) {
  // Only our own kinds of link leave the game: the web over TLS and the store. Anything else
  // (http, file, javascript, intents) could be turned against the player.
  std::string lower = Lower(url);
  bool https = StartsWith(lower, "https://") && url.size() > 8;
  bool market = StartsWith(lower, "market://") && url.size() > 9;
  bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
  if (!(https || market) || !clean) {
    Log::Warning("os: refused to open the link " + url + " (only https:// and market:// links open)");
    return false;
  }
  std::function<bool(const std::string&)> opener;
  {
    std::lock_guard lock(g_mutex);
    opener = g_urlOpener;
  }
  if (opener) return opener(url);
  if (Engine::IsHeadless()) {
    // No browser pops up from a headless run; the log says what would have opened.
    Log::Info("os: would open " + url);
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("os: cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) {
  std::lock_guard lock(g_mutex);
  g_urlOpener = std::move(opener);
}

// Maps a language name ("French", "french") or a locale ("fr", "fr_FR.UTF-8", "pt-BR") to the
// game's name for it, or "Unknown".
std::string LanguageFromLocale(const std::string& value) {
  std::string v = Lower(value);
  for (const auto& l : kLanguages)
    if (v == Lower(l.name)) return l.name;
  size_t end = v.find_first_of("_-.@");
  std::string code = v.substr(0, end);
  if (code == "in") code = "id";  // the old code for Indonesian, still sent by some systems
  for (const auto& l : kLanguages)
    if (code == l.code) return l.name;
  return "Unknown";
}

std::string DeviceLanguage() {
  {
    std::lock_guard lock(g_mutex);
    if (g_languageSet) return LanguageFromLocale(g_language);
  }
  // The locale variables in POSIX precedence; "C" and "POSIX" name no language.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) {
      std::string v = value;
      if (v == "C" || v == "POSIX" || StartsWith(v, "C.")) return "Unknown";
      return LanguageFromLocale(v);
    }
  }
  return "Unknown";
}

void SetDeviceLanguage(const std::string& name) {
  std::lock_guard lock(g_mutex);
  g_language = name;
  g_languageSet = !name.empty();
}

std::string DataDir() {
  std::lock_guard lock(g_mutex);
  if (g_dataDir.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg)
      g_dataDir = std::string(xdg) + "/plivane";
    else if (home && *home)
      g_dataDir = std::string(home) + "/.local/share/plivane";
    else
      g_dataDir = "./plivane-data";
  }
  return g_dataDir;
}

void SetDataDir(const std::string& dir) {
  std::lock_guard lock(g_mutex);
  g_dataDir = dir;
}

bool InternetReachable() { return g_reachable.load(); }
void SetInternetReachable(bool reachable) { g_reachable.store(reachable); }

}  // namespace OS

namespace Haptics {
namespace {
std::mutex g_hapticsMutex;
std::function<void(Pattern)> g_recorder;
}  // namespace

void Vibrate(Pattern pattern) {
  std::function<void(Pattern)> recorder;
  {
    std::lock_guard lock(g_hapticsMutex);
    recorder = g_recorder;
  }
  // Desktops have no motor: without a recorder this is a no-op by design.
  if (recorder) recorder(pattern);
}

void SetRecorder(std::function<void(Pattern)> recorder) {
  std::lock_guard lock(g_hapticsMutex);
  g_recorder = std::move(recorder);
}
}  // namespace Haptics
}  // namespace eng
