// A short message over everything, kept across a scene change (a level or scene that could not
// be loaded, told on the home screen).
#pragma once
#include <string>

#include "platform/object.h"

namespace plv {

// A message that stays on screen across a scene change, then fades and removes itself (the
// refusal of a level, shown over the home screen).
class ScreenMessage : public eng::Component {
 public:
  static void Show(const std::string& text, float seconds = 4);
  float secondsLeft = 4;

 protected:
  void Update() override;
};

}  // namespace plv
