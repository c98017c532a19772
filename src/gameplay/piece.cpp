/*
 * Takes one sticker piece from its slot in the strip to its target. Init sizes it for the slot,
 * ActivePieceDrag lifts it and grows it to the sticker's size in the level, and UpdateImageScale
 * keeps that size during the drag. CheckDonePiece tests the drop and passes a hit to DonePiece,
 * which flies the piece over and then calls the target's PlayEffect; ReturnPieceToScroll takes it
 * back instead. Flight positions are screen pixels, while the drop test and flight time use world
 * units. The strip's canDrag has to be true before a piece can be lifted.
 */
#include "gameplay/piece.h"

#include <algorithm>
#include <cmath>

#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_access.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/hscroll_controller.h"
#include "gameplay/level.h"
#include "gameplay/ui_game_controller.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace plv {

REGISTER_COMPONENT(Piece);

using eng::Vec2;
using eng::Vec3;
using gameplay::Controller;
using gameplay::GameCamera;
using gameplay::Hud;
using gameplay::SetBlockRaycast;
using gameplay::WorldCamera;

void Piece::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "draggedItemRect", draggedItemRect);
  reader.ReadRef(f, "pieceImg", pieceImg);
  reader.ReadRef(f, "pieceOutlineImg", pieceOutlineImg);
}

// Both sides must be under 1.5 for the small slot: 1.4 x 1.4 gives 130, 1.5 x 1 gives 270.
float Piece::SlotSize(float w, float h) { return (w < 1.5f && h < 1.5f) ? 130.f : 270.f; }

// Fits the longer side to the slot and keeps the proportions: a 2 x 1 sticker gets 270 x 135. A
// side of zero or less would break the division, so it gets the full square.
Vec2 Piece::PictureSize(float w, float h) {
  float c = SlotSize(w, h);
  if (w <= 0 || h <= 0) return {c, c};
  if (w > h) return {c, h * c / w};
  return {w * c / h, c};
}

// Adds the outline's extra width or height at the picture's own scale. A 2.2 x 1.2 outline around
// a 2 x 1 sticker shown at 270 x 135 gets 270 + 0.2 * 135 = 297 wide and 1.2 * 297 / 2.2 = 162
// high.
Vec2 Piece::OutlineSize(float w, float h, float ow, float oh, Vec2 picture) {
  float c = std::max(picture.x, picture.y);
  if (w <= 0 || h <= 0 || ow <= 0 || oh <= 0) return picture;
  if (ow > oh) {
    float x = c + (ow - w) * picture.x / w;
    return {x, oh * x / ow};
  }
  float y = c + (oh - h) * picture.y / h;
  return {ow * y / oh, y};
}

// Grows with the shown height: a picture 135 high for a sticker 1 unit high is offset by -12.825.
Vec2 Piece::OutlineOffset(float ph, float h) { return {0, h > 0 ? -9.5f * ph / (h * 100) : 0.f}; }

bool Piece::WithinDrop(Vec3 piece, Vec3 target) {
  float dx = piece.x - target.x, dy = piece.y - target.y;
  // Comparing squares avoids a root, and z is ignored. Offsets of 1 and 1 give 2 <= 2.25, a hit;
  // exactly 1.5 along one axis still counts.
  return dx * dx + dy * dy <= 1.5f * 1.5f;
}

// Time grows with the root of the distance: 1 unit takes 0.5 s and 4 units take 1 s.
float Piece::FlightSeconds(float distance) { return 0.5f * std::sqrt(std::max(0.f, distance)); }

float Piece::StickerW() const {
  auto* t = objectTarget.get();
  auto* s = t ? t->sticker.get() : nullptr;
  // The fallback of 1 keeps the size formulas free of zero divisors when there is no sticker
  // picture.
  return s && s->sprite ? s->sprite->WorldSize().x : 1.f;
}
float Piece::StickerH() const {
  auto* t = objectTarget.get();
  auto* s = t ? t->sticker.get() : nullptr;
  return s && s->sprite ? s->sprite->WorldSize().y : 1.f;
}

void Piece::Init(HScrollController* strip) {
  controller.Reset(strip);
  if (!draggedItemRect) draggedItemRect.Reset(gameObject()->rectTransform());
  float w = StickerW(), h = StickerH();
  Vec2 picture = PictureSize(w, h);
  if (auto* img = pieceImg.get()) img->rectTransform()->sizeDelta = picture;
  auto* outline = pieceOutlineImg.get();
  if (outline && outline->sprite) {
    Vec2 os = outline->sprite->WorldSize();
    auto* rt = outline->rectTransform();
    rt->sizeDelta = OutlineSize(w, h, os.x, os.y, picture);
    rt->anchoredPosition = OutlineOffset(picture.y, h);
    rt->SetLocalScale(1);
    hasOutlineFit = true;
  } else if (outline) {
    // No outline picture: the piece goes without one.
    outline->gameObject()->SetActive(false);
    hasOutlineFit = false;
  }
}

// Scales the outline by the picture's growth since the slot: from a width of 270 to 540 the scale
// is 2. The outline's sizeDelta stays as Init set it, so the offset has to be worked out again
// from the current height.
void Piece::ApplyOutlineFit() {
  if (!hasOutlineFit) return;
  auto* img = pieceImg.get();
  auto* outline = pieceOutlineImg.get();
  if (!img || !outline || startSize.x <= 0) return;
  Vec2 size = img->rectTransform()->sizeDelta;
  outline->rectTransform()->SetLocalScale(size.x / startSize.x);
  outline->rectTransform()->anchoredPosition = OutlineOffset(size.y, StickerH());
}

void Piece::OnPointerDown(eng::PointerEventData&) {
  // A placed piece still flying to its target can be under a finger: it is no strip piece now.
  if (isDone) return;
  if (auto* strip = controller.get()) strip->currentClickScroll.Reset(this);
}

// The size depends on the camera's ratio: a 2 x 1 sticker gives 200 x 100 at ratio 1 and 400 x 200
// at 0.5. Without a sticker the piece keeps its slot size.
Vec3 Piece::GetTrueSize() const {
  auto* t = objectTarget.get();
  auto* s = t ? t->sticker.get() : nullptr;
  if (!s) return {startSize.x, startSize.y, 0};
  eng::Rect b = s->bounds();
  float r = 1;
  if (auto* cam = GameCamera()) r = cam->GetRatio();
  if (r <= 0) r = 1;
  return {b.w * 100 / r, b.h * 100 / r, 0};
}

Vec3 Piece::WorldPosition() const {
  Vec3 screen = transform()->position();
  if (auto* cam = WorldCamera()) return cam->ScreenToWorldPoint(screen.xy());
  return screen;
}

void Piece::ActivePieceDrag(bool isActive) {
  HScrollController* strip = controller.get();
  if (!isActive || !strip || !strip->canDrag || isDone || isDragging) return;
  if (auto* hud = Hud())
    if (auto* tweezers = hud->tweezersController.get()) tweezers->SetInPiece(this);
  if (auto* drag = strip->parentDrag.get()) transform()->SetParent(drag, true);
  canBeDragged = isDragging = true;
  // A return to the slot may still be moving or shrinking the piece, and would pull against the
  // drag. This has to come before the new size tween, which runs on the same picture.
  eng::Tweens::Kill(transform());
  if (auto* img = pieceImg.get()) eng::Tweens::Kill(img->transform());
  HScrollController::ActiveDrag(firstIndex);
  // While this is set UpdateImageScale does nothing, so it and the tween never write the picture's
  // size in turn.
  isDoScaling = true;
  Vec3 t = GetTrueSize();
  if (auto* img = pieceImg.get()) {
    eng::Tweens::SizeDelta(img->rectTransform(), {t.x, t.y}, 0.2f)
        ->OnUpdate(eng::Bind(this, &Piece::ApplyOutlineFit))
        ->OnComplete(eng::Bind(this, [](Piece& p) {
          p.isDoScaling = false;
          p.ApplyOutlineFit();
        }));
  } else {
    // With no picture there is no tween whose end could clear the flag.
    isDoScaling = false;
  }
}

void Piece::UpdateImageScale() {
  if (isDoScaling || !isDragging) return;
  Vec3 t = GetTrueSize();
  if (auto* img = pieceImg.get()) img->rectTransform()->sizeDelta = {t.x, t.y};
  if (auto* hud = Hud())
    if (auto* tweezers = hud->tweezersController.get()) tweezers->SetTweezersPosition(this);
  ApplyOutlineFit();
}

// A target whose layer is not open yet is inactive and refuses the piece. A miss changes nothing
// here.
void Piece::CheckDonePiece() {
  ObjectTarget* t = objectTarget.get();
  if (!t || !t->gameObject()->activeInHierarchy()) return;
  auto* gc = Controller();
  if (gc && gc->gameState != StateGame::Playing) return;
  if (WithinDrop(WorldPosition(), t->transform()->position())) DonePiece(false);
}

void Piece::DonePiece(bool isCheat) {
  HScrollController* strip = controller.get();
  ObjectTarget* target = objectTarget.get();
  isDragging = false;
  // Set before the flight starts, so a piece in the air can no longer be picked or lifted.
  isDone = true;
  if (strip) {
    if (auto* s = strip->scroll.get()) s->SetEnabled(true);
    strip->canDrag = true;
  }
  // The last piece of the level: from here on the count-down changes nothing (F2).
  if (strip) {
    int open = 0;
    // This piece is still in the list, as RemovePiece runs further down, so it is left out of the
    // count.
    for (auto& p : strip->currentPieces)
      if (p && p.get() != this) ++open;
    if (open == 0)
      if (auto* gc = Controller()) gc->OnLastPieceAccepted();
  }
  // The callbacks run later, when either object may be gone, so they hold references and test them
  // each time.
  eng::Ref<Piece> self(this);
  eng::Ref<ObjectTarget> targetRef(target);
  if (isCheat) {
    if (target) target->PlayEffect();
    gameObject()->SetActive(false);
  } else {
    Vec3 from = WorldPosition();
    Vec3 to = target ? target->transform()->position() : from;
    // Measured in world units for FlightSeconds, whereas start below is the screen point the
    // movement begins from.
    float d = std::hypot(to.x - from.x, to.y - from.y);
    float seconds = FlightSeconds(d);
    Vec3 start = transform()->position();
    // The target is a point of the level's world; its place on screen follows the camera.
    eng::Tweens::Value(0, 1, seconds,
                       [self, targetRef, start](float k) {
                         Piece* p = self.get();
                         ObjectTarget* t = targetRef.get();
                         if (!p || !t) return;
                         Vec3 end = t->transform()->position();
                         if (auto* cam = WorldCamera()) end = cam->WorldToScreenPoint(end);
                         p->transform()->SetPosition(
                             {start.x + (end.x - start.x) * k, start.y + (end.y - start.y) * k, start.z});
                       })
        ->SetTarget(transform())
        ->OnComplete([self, targetRef] {
          if (ObjectTarget* t = targetRef.get()) t->PlayEffect();
          if (Piece* p = self.get()) p->gameObject()->SetActive(false);
        });
    if (auto* outline = pieceOutlineImg.get()) eng::Tweens::Fade(outline, 0, seconds);
    if (auto* hud = Hud())
      if (auto* tweezers = hud->tweezersController.get()) tweezers->SetOutPiece();
  }
  if (auto* gc = Controller())
    if (auto* tut = gc->tutHintController.get()) tut->HideHint();
  SetBlockRaycast(false);
  // The strip is updated at once and not on landing, so it does not wait for the flight.
  if (strip) {
    strip->RemovePiece(this);
    strip->SetHorizontalAndContentSize(true);
    strip->PiecesInitState();
    strip->SetHorizontalAndContentSize(false);
  }
}

void Piece::ReturnPieceToScroll() {
  HScrollController* strip = controller.get();
  if (auto* hud = Hud())
    if (auto* tweezers = hud->tweezersController.get()) tweezers->SetOutPiece();
  if (strip && strip->parentElement) {
    transform()->SetParent(strip->parentElement.get(), true);
    // A sibling index counts within the current parent, so the piece has to be back in the strip
    // first.
    transform()->SetSiblingIndex(firstIndex);
  }
  if (auto* img = pieceImg.get()) {
    eng::Tweens::Kill(img->transform());
    eng::Tweens::SizeDelta(img->rectTransform(), startSize, 0.3f)
        ->OnUpdate(eng::Bind(this, &Piece::ApplyOutlineFit));
  }
  HScrollController::ReturnScroll(
      firstIndex, eng::Bind(this, [](Piece& p) {
        // Dragging is allowed again as this last 0.5 s move begins, not when it ends.
        eng::Tweens::LocalMove(p.transform(), {p.firstPos.x, p.firstPos.y, 0}, 0.5f);
        if (auto* s = p.controller.get()) s->canDrag = true;
        SetBlockRaycast(false);
      }));
}

}  // namespace plv
