// Operating-system services.
#include "platform/os.h"

namespace eng {
namespace OS {
bool OpenURL(const std::string&) { return false; }
void SetUrlOpener(std::function<bool(const std::string&)>) {}
std::string DeviceLanguage() { return "English"; }
void SetDeviceLanguage(const std::string&) {}
const std::string& DataDir() {
  static std::string dir;
  return dir;
}
void SetDataDir(const std::string&) {}
bool InternetReachable() { return true; }
void SetInternetReachable(bool) {}
}  // namespace OS
namespace Haptics {
void Vibrate(Pattern) {}
void SetRecorder(std::function<void(Pattern)>) {}
}  // namespace Haptics
}  // namespace eng
