/*
 * Plays a sticker being laid down: a flipped copy and a mask slide across the sticker's sprite at
 * matched speeds. PlayEffect dresses three renderers in the target's sprite, draws a direction
 * with ChooseDirection, takes the start and end points from PathFor and starts both slides. The
 * end of the mask's slide runs the callback and then destroys the object. If the target's sticker
 * or one of the effect's parts is missing, a plain delay of the same length leads to the same
 * ending.
 */
#include "gameplay/sticker_effect.h"

#include <cmath>

#include "core/music_manager.h"
#include "gameplay/level.h"
#include "platform/random.h"
#include "platform/tween.h"

namespace plv {

REGISTER_COMPONENT(StickerEffect);

namespace {
// Every copy gets a mask group of its own, so its mask leaves the picture and the other
// placements' effects alone.
int NextMaskGroup() {
  // The counter is shared by the whole program and is raised before it is returned, so the first
  // group is 1001 and later ones count up from there.
  static int next = 1000;
  return ++next;
}
}  // namespace

void StickerEffect::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "frontSide", frontSide);
  reader.ReadRef(f, "backSide", backSide);
  reader.ReadRef(f, "backSide2", backSide2);
  reader.ReadRef(f, "spriteMask", spriteMask);
  reader.Read(f, "timer", timer);
}

StickerEffectDirection StickerEffect::ChooseDirection(float width, float height, int pick) {
  (void)height;
  // Up or Down, replaced by a second draw of Left or Right when W > H.
  if (width > height) return pick == 0 ? StickerEffectDirection::Left : StickerEffectDirection::Right;
  return pick == 0 ? StickerEffectDirection::Up : StickerEffectDirection::Down;
}

// The mask travels half the sticker's size while the flipped copy travels all of it, because a
// mirror image moves twice as far as its mirror line. For Left with W = 4, the mask goes from x =
// 2 to 0 and the copy from 0 to -4. Changing one distance without the other would part the flap
// from the fold.
StickerEffect::Path StickerEffect::PathFor(StickerEffectDirection d, float W, float H) {
  Path p;
  p.backStart = {0, 0, 0};
  p.maskEnd = {0, 0, 0};
  switch (d) {
    case StickerEffectDirection::Down:
      p.maskStart = {0, H / 2, 0};
      p.backEnd = {0, -H, 0};
      break;
    case StickerEffectDirection::Left:
      p.maskStart = {W / 2, 0, 0};
      p.backEnd = {-W, 0, 0};
      break;
    case StickerEffectDirection::Right:
      p.maskStart = {-W / 2, 0, 0};
      p.backEnd = {W, 0, 0};
      break;
    // Up shares the default branch, so the diagonal directions also get the vertical path upwards.
    case StickerEffectDirection::Up:
    default:
      p.maskStart = {0, -H / 2, 0};
      p.backEnd = {0, H, 0};
      break;
  }
  return p;
}

// Returns the centre a sprite needs for its top centre to land on n at the given rotation. With n
// at the origin, size 4 and no rotation the centre is (0, -2); at 90 degrees it is (2, 0).
eng::Vec3 StickerEffect::GetPositionToAlignSpriteTopCenter(eng::Vec3 n, float size, float rotationDeg) {
  float r = rotationDeg * eng::Mathf::Deg2Rad;
  // n − R·(0, size/2, 0)
  return {n.x + std::sin(r) * size / 2, n.y - std::cos(r) * size / 2, n.z};
}

// The counterpart for the bottom centre, with both signs reversed: a target at the origin, size 4
// and no rotation give (0, 2).
eng::Vec3 StickerEffect::GetPositionToAlignBottomCenter(eng::Vec3 p, float size, float rotationDeg) {
  float r = rotationDeg * eng::Mathf::Deg2Rad;
  // p − R·(0, −size/2, 0)
  return {p.x - std::sin(r) * size / 2, p.y + std::cos(r) * size / 2, p.z};
}

void StickerEffect::PlayEffect(ObjectTarget* objectTarget, float duration, std::function<void()> callback) {
  eng::SpriteRenderer* sticker = objectTarget ? objectTarget->sticker.get() : nullptr;
  eng::SpriteRenderer* front = frontSide.get();
  eng::SpriteRenderer* back = backSide.get();
  eng::SpriteRenderer* back2 = backSide2.get();
  eng::RectMask* mask = spriteMask.get();
  eng::Ref<StickerEffect> self(this);
  // The callback runs first and may itself destroy this effect, so self is looked up only
  // afterwards. The finished flag keeps the object from being destroyed twice.
  auto finish = [self, callback] {
    if (callback) callback();
    if (StickerEffect* e = self.get(); e && !e->finished) {
      e->finished = true;
      eng::Destroy(e->gameObject());
    }
  };
  if (!sticker || !front || !back || !back2 || !mask) {
    // A broken template still completes the placement on time.
    eng::Tweens::DelayedCall(duration, finish)->SetTarget(this);
    return;
  }
  transform()->SetPosition(objectTarget->transform()->position());
  // Stops slides left from an earlier play, which would otherwise pull the same transforms towards
  // their old ends.
  eng::Tweens::Kill(back->transform());
  eng::Tweens::Kill(mask->transform());

  const int s = sticker->sortingOrder;
  const int group = NextMaskGroup();
  for (eng::SpriteRenderer* r : {front, back, back2}) {
    r->sprite = sticker->sprite;
    r->sortingLayerName = sticker->sortingLayerName;
    r->maskGroup = group;
  }
  // The ghost lies over the front and the flap over both, with the mask's range one step wider on
  // either side. For s = 10 the renderers take 10, 11 and 12, and the mask spans 9 to 13.
  front->sortingOrder = s;
  back->sortingOrder = s + 2;
  back2->sortingOrder = s + 1;
  mask->maskGroup = group;
  mask->sortingLayerName = sticker->sortingLayerName;
  mask->backSortingOrder = s - 1;
  mask->frontSortingOrder = s + 3;

  // Measured after the loop has set the new sprite; earlier, the bounds would be those of the
  // previous picture.
  eng::Rect b = front->bounds();
  float W = b.w, H = b.h, D = 0;  // sprites have no depth
  // Both draws come down to 0 or 1, the two values ChooseDirection expects.
  int pick = eng::Random::Range(0, 2);
  if (W > H) pick = eng::Random::Range(2, 4) - 2;  // wide stickers draw again
  direction = ChooseDirection(W, H, pick);
  // The flipped copy is a mirror: 180 degrees about x turns it upside down, about y sideways.
  bool vertical = direction == StickerEffectDirection::Up || direction == StickerEffectDirection::Down;
  back->flipX = !vertical;
  back->flipY = vertical;
  mask->transform()->SetLocalScale({W * 100, H * 100, D * 100});
  mask->transform()->SetLocalRotation(0);
  Path path = PathFor(direction, W, H);
  // Both parts are put at their starts before the tweens below are made, since a move begins from
  // the current position.
  back->transform()->SetLocalPosition(path.backStart);
  mask->transform()->SetLocalPosition(path.maskStart);

  if (auto* music = MusicManager::Current()) music->PlayStickerEffectSound1();

  // Equal durations and matching easing keep the flap on the fold line. Only the mask's tween
  // carries the ending, so the callback is attached once.
  eng::Tweens::LocalMove(back->transform(), path.backEnd, duration);
  eng::Tweens::LocalMove(mask->transform(), path.maskEnd, duration)->OnComplete(finish);
}

}  // namespace plv
