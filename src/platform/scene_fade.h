// A plain scene fade: a full-screen overlay whose alpha rises at a fixed speed; once it is
// opaque the named scene loads and the overlay goes.
#pragma once
#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace eng {

class Image;

class SceneFade : public Component {
 public:
  // Covers the screen with `color` at alpha 0, raises the alpha by `speed` a second (scaled
  // time) and loads `scene` once it reaches 1. Answers the fade (it lives across the switch).
  static SceneFade* Start(const std::string& scene, Color color, float speed);

  std::string scene;
  float speed = 1;
  float Alpha() const;

 protected:
  void Update() override;

 private:
  Image* overlay = nullptr;
  bool loading = false;
};

}  // namespace eng
