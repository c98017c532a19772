// The peel effect of a placement: three copies of the sticker's sprite and a
// rectangular mask. The sticker starts folded in half along its middle and unfolds onto its
// shadow: the mask reveals the laid-down part (frontSide) and the turned-over flap (backSide,
// the mirror of the sticker about the moving fold line); backSide2 shows the part still to be
// laid as a faint ghost. Each copy's mask acts on its own three renderers only.
#pragma once
#include <functional>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/template.h"

namespace plv {

class ObjectTarget;

enum class StickerEffectDirection : int {
  Up = 0,
  Down = 1,
  Left = 2,
  Right = 3,
  UpLeft = 4,
  UpRight = 5,
  DownLeft = 6,
  DownRight = 7
};

class StickerEffect : public eng::Component {
 public:
  eng::Ref<eng::SpriteRenderer> frontSide;
  eng::Ref<eng::SpriteRenderer> backSide;
  eng::Ref<eng::SpriteRenderer> backSide2;
  eng::Ref<eng::RectMask> spriteMask;
  float timer = 1;

  // Plays on the target for `duration` seconds; `callback` (may be empty) runs when the mask's
  // slide ends, then this copy destroys itself.
  void PlayEffect(ObjectTarget* objectTarget, float duration, std::function<void()> callback);

  // What the last PlayEffect chose (tests).
  StickerEffectDirection direction = StickerEffectDirection::Up;

  // The direction rule: wide stickers move sideways, square and tall ones vertically;
  // `pick` is the uniform draw from {0, 1}.
  static StickerEffectDirection ChooseDirection(float width, float height, int pick);
  // Start and end of the flipped copy and the mask for a direction and the sticker's size.
  struct Path {
    eng::Vec3 backStart, backEnd, maskStart, maskEnd;
  };
  static Path PathFor(StickerEffectDirection direction, float width, float height);
  // Unused by play (they serve diagonal directions); kept with the effect's other slides.
  static eng::Vec3 GetPositionToAlignSpriteTopCenter(eng::Vec3 n, float size, float rotationDeg);
  static eng::Vec3 GetPositionToAlignBottomCenter(eng::Vec3 targetPoint, float size, float rotationDeg);

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 private:
  bool finished = false;
};

}  // namespace plv
