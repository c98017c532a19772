// A sprite: a rectangle of a texture with its pivot, scale and nine-slice border.
#pragma once
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/texture.h"

namespace eng {

class Sprite {
 public:
  std::shared_ptr<Texture> texture;
  Rect rect;               // pixels of the texture, y down from the top-left
  Vec2 pivot{0.5f, 0.5f};  // normalised, y up
  float pixelsPerUnit = 100;
  float border[4] = {0, 0, 0, 0};  // left, bottom, right, top in pixels (nine-slicing)
  std::string name;
  // Size in world units, and the local bounds around the pivot.
  Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
  Rect LocalBounds() const;
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float ppu = 100);
  // A sprite field of a template: a path, or {"path", "rect": [x, y, w, h] (pixels, y down),
  // "pivot": [x, y], "ppu": n, "border": [l, b, r, t]}. Answers nullptr and sets `error` when the
  // value is malformed or the picture cannot be read. Cached: equal fields share one sprite.
  static std::shared_ptr<Sprite> FromField(const nlohmann::json& field, std::string& error);
};
using SpritePtr = std::shared_ptr<Sprite>;

namespace Resources {
// Drops the picture cache (Resources::ClearCache does it too).
void ClearSpriteCache();
}  // namespace Resources

}  // namespace eng
