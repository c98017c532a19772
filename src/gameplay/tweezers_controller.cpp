#include "gameplay/tweezers_controller.h"

#include <algorithm>
#include <cmath>

#include "gameplay/camera_controller.h"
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

REGISTER_COMPONENT(TweezersController);

using eng::Vec2;
using eng::Vec3;

void TweezersController::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "front", front);
  reader.ReadRef(f, "back", back);
}

void TweezersController::Awake() {
  if (auto* b = back.get()) b->gameObject()->SetActive(false);
  if (auto* f = front.get()) f->gameObject()->SetActive(false);
}

Vec2 TweezersController::Offsets(Vec2 t, Vec2 s) {
  // The tips' formula is a = t.x/4 + (s.x − t.x)/2, b = t.y/4 + (s.y − t.y)/2: the upper-left
  // quarter point of a picture anchored at its rectangle's upper-left corner. Our pictures sit
  // centred in the piece's rectangle (so the piece's centre is the sticker's, which the drop
  // test measures), and the same quarter point is then (−t.x/4, t.y/4) from the centre.
  (void)s;
  return {t.x / 4, t.y / 4};
}

void TweezersController::SetInPiece(Piece* piece) {
  if (!piece) return;
  eng::Transform* pt = piece->transform();
  if (auto* b = back.get()) {
    b->SetParent(pt, true);
    b->SetSiblingIndex(0);
  }
  if (auto* f = front.get()) {
    // The front half grips over the picture: the last child of the piece.
    f->SetParent(pt, true);
    f->SetAsLastSibling();
  }
  SetTweezersPosition(piece);
  for (eng::RectTransform* half : {back.get(), front.get()}) {
    if (!half) continue;
    if (auto* img = half->gameObject()->GetComponent<eng::Image>()) {
      eng::Tweens::Kill(img);
      img->color = {1, 1, 1, 1};
    }
    half->gameObject()->SetActive(true);
  }
}

void TweezersController::SetTweezersPosition(Piece* piece) {
  if (!piece) return;
  Vec3 t = piece->GetTrueSize();
  Vec2 s =
      piece->gameObject()->rectTransform() ? piece->gameObject()->rectTransform()->size() : Vec2{270, 270};
  Vec2 ab = Offsets({t.x, t.y}, s);
  for (eng::RectTransform* half : {back.get(), front.get()}) {
    if (!half) continue;
    eng::Tweens::Kill(half);
    half->SetPosition({0, 0, 0});
    half->anchoredPosition = {-ab.x, ab.y};
  }
}

void TweezersController::SetOutPiece() {
  for (eng::RectTransform* half : {back.get(), front.get()}) {
    if (!half) continue;
    half->SetParent(transform(), true);
    eng::Tweens::Kill(half);
    if (auto* img = half->gameObject()->GetComponent<eng::Image>()) {
      eng::Tweens::Kill(img);
      eng::Tweens::Fade(img, 0, 0.5f);
    }
    eng::Ref<eng::RectTransform> ref(half);
    eng::Tweens::AnchorPos(half, half->anchoredPosition + Vec2{300, -300}, 0.5f)->OnComplete([ref] {
      if (auto* h = ref.get()) h->gameObject()->SetActive(false);
    });
  }
}

}  // namespace plv
