// A port: the one seat through which a lower layer calls something a higher layer (or a test)
// provides, such as the advertisements the loading panel shows or the pop-ups the gameplay opens.
//
// Every port in the game follows the same rule:
//   - An unset port answers its stand-in, made on first use, which does the least that keeps the
//     game playable (continuations run at once, nothing is shown, defaults are answered).
//   - Set installs an implementation and answers the one it replaced, so a test can put it back.
//   - Setting nullptr restores the stand-in.
// The ports are declared where their callers live and wired once, in src/services/services_wiring.cpp.
// Calls happen on the main thread.
#pragma once
#include <memory>
#include <utility>

namespace eng {

template <class T, class StandIn = T>
class Port {
 public:
  T& Get() {
    if (!current) current = std::make_shared<StandIn>();
    return *current;
  }
  // The current one as a handle, for a call during which a callback may install another.
  std::shared_ptr<T> Share() {
    Get();
    return current;
  }
  std::shared_ptr<T> Set(std::shared_ptr<T> next) { return std::exchange(current, std::move(next)); }

 private:
  std::shared_ptr<T> current;
};

}  // namespace eng
