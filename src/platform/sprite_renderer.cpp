/*
 * Computes a sprite's world-space bounds and fills the renderer's fields from JSON. The bounds are
 * worked out on each call from the sprite, size, flips and current transform, so nothing needs
 * refreshing after a change.
 */
#include "platform/sprite_renderer.h"

#include "platform/render_internal.h"
#include "platform/template.h"

namespace eng {

using namespace detail;

REGISTER_COMPONENT(SpriteRenderer);

Rect SpriteRenderer::bounds() const {
  Transform* t = transform();
  if (!sprite || !t) return {};
  Rect local = LocalRect(*sprite, size);
  // Mirrors about the local origin: a span from -1 to 3 becomes -3 to 1, its negated right edge
  // being the new left.
  if (flipX) local.x = -local.xMax();
  if (flipY) local.y = -local.yMax();
  Affine m = t->WorldMatrix();
  // Under rotation any corner can be the extreme one, so all four are transformed.
  Vec2 c[4] = {Apply(m, local.x, local.y), Apply(m, local.xMax(), local.y),
               Apply(m, local.xMax(), local.yMax()), Apply(m, local.x, local.yMax())};
  return BoundingRect(c);
}

namespace detail {
// Accepts two keys; "sortingLayer" is read last, so it wins over "sortingLayerName".
void ReadLayer(const Json& f, TemplateReader& reader, std::string& out) {
  reader.Read(f, "sortingLayerName", out);
  reader.Read(f, "sortingLayer", out);
}
void ReadOrder(const Json& f, TemplateReader& reader, int& out) {
  reader.Read(f, "sortingOrder", out);
  reader.Read(f, "order", out);
}
}  // namespace detail

void SpriteRenderer::Deserialize(const Json& f, TemplateReader& reader) {
  Component::Deserialize(f, reader);
  reader.Read(f, "sprite", sprite);
  reader.Read(f, "color", color);
  reader.Read(f, "flipX", flipX);
  reader.Read(f, "flipY", flipY);
  ReadLayer(f, reader, sortingLayerName);
  ReadOrder(f, reader, sortingOrder);
  reader.Read(f, "maskGroup", maskGroup);
  reader.Read(f, "size", size);
  std::string mask;
  // A missing, empty or unknown word leaves maskInteraction as it was; matching is case-sensitive.
  if (reader.Read(f, "maskInteraction", mask) && !mask.empty()) {
    if (mask == "None")
      maskInteraction = MaskInteraction::None;
    else if (mask == "VisibleInsideMask")
      maskInteraction = MaskInteraction::VisibleInsideMask;
    else if (mask == "VisibleOutsideMask")
      maskInteraction = MaskInteraction::VisibleOutsideMask;
    else
      reader.Fail("maskInteraction must be None, VisibleInsideMask or VisibleOutsideMask, not " + mask);
  }
}

}  // namespace eng
