// The orthographic camera.
#pragma once
#include "platform/math.h"
#include "platform/object.h"

namespace eng {

using Json = nlohmann::json;  // as in template.h; object.h only forward-declares it

class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the view height in world units
  eng::Color backgroundColor{0.2f, 0.2f, 0.25f, 1};
  int depth = 0;
  bool clearColor = true;
  // The enabled camera with the lowest depth tagged "MainCamera", else the first one enabled.
  static Camera* main();

  float aspect() const;
  Vec2 ViewSize() const;                             // world units
  Vec3 ScreenToWorldPoint(Vec2 screenPixels) const;  // z = 0
  Vec2 WorldToScreenPoint(Vec3 world) const;
  Vec2 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec2 viewport) const;
  // World units to screen pixels (y up) for a screen of the given size (default: Engine::ScreenSize()).
  Transform::Affine WorldToScreenMatrix() const;
  Transform::Affine WorldToScreenMatrix(Vec2 screenSize) const;
  void Deserialize(const Json& fields, TemplateReader& reader) override;

 protected:
  // Enabled cameras keep themselves in a short list, so main() need not search the scene.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
