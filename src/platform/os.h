// Operating-system services: links, haptics, device language, data dir.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

namespace OS {
// Opens a link in the system browser. Only https links and the store scheme ("market://")
// are opened; anything else is refused with a log line. Tests install a recorder.
bool OpenURL(const std::string& url);
void SetUrlOpener(std::function<bool(const std::string&)> opener);

// The device's language as an English name ("English", "French", ..., "Unknown" for one the
// game has no name for). From --lang, else the environment's locale.
std::string DeviceLanguage();
void SetDeviceLanguage(const std::string& name);
// The mapping itself: a name ("French") or a locale ("fr_FR.UTF-8", "pt-BR") to the game's name.
std::string LanguageFromLocale(const std::string& value);

// Where the profile lives (--data-dir, else $XDG_DATA_HOME/plivane, else ~/.local/share/plivane).
std::string DataDir();  // a copy: worker threads read it while the main thread may set it
void SetDataDir(const std::string& dir);

// Whether the device can reach the internet (the stand-ins read a setting; tests set it).
bool InternetReachable();
void SetInternetReachable(bool reachable);
}  // namespace OS

// Haptic pulses: a no-op on desktops, recorded in tests.
namespace Haptics {
enum class Pattern { Light, Medium, Heavy, Selection, Success, Warning, Failure, Default };
void Vibrate(Pattern pattern = Pattern::Default);
void SetRecorder(std::function<void(Pattern)> recorder);  // nullptr: the no-op back end
}  // namespace Haptics

}  // namespace eng
