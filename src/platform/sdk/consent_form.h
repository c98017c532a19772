// The simulated consent SDK's form: a window over the game that explains what the ads use and
// asks the player to accept or decline.
#pragma once
#include <functional>

#include "platform/object.h"

namespace eng::sdk {

class ConsentForm : public Component {
 public:
  // `choice` runs once, with true for accept, after the window has gone.
  static GameObject* Open(std::function<void(bool accepted)> choice);
  static ConsentForm* Current();
  void Choose(bool accepted);

 protected:
  void OnDestroy() override;

 private:
  std::function<void(bool)> choice;
  bool chosen = false;
};

}  // namespace eng::sdk
