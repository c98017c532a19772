#pragma once
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/sprite.h"

namespace eng {

using Json = nlohmann::json;  // as in template.h; object.h only forward-declares it

// Inside: only what the masks of the renderer's group cover shows (nothing, with no such mask).
// Outside: what they leave shows (everything, with no such mask).
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class SpriteRenderer : public Component {
 public:
  SpritePtr sprite;
  eng::Color color;
  bool flipX = false, flipY = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  MaskInteraction maskInteraction = MaskInteraction::None;
  // Masks act only on renderers of their own group, so one effect's mask leaves the rest of
  // the picture alone.
  int maskGroup = 0;
  // Optional size override in world units for sliced or tiled drawing (0: the sprite's size).
  Vec2 size;
  // World-space bounds of what this renderer draws.
  Rect bounds() const;
  void Deserialize(const Json& fields, TemplateReader& reader) override;
};

}  // namespace eng
