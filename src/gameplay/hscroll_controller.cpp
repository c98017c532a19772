#include "gameplay/hscroll_controller.h"

#include <algorithm>
#include <cmath>

#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_controller.h"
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
REGISTER_COMPONENT(TweezersController);
REGISTER_COMPONENT(WrongImage);
REGISTER_COMPONENT(HScrollController);

using eng::Vec2;
using eng::Vec3;

namespace {
GamePlayController* Controller() { return GamePlayController::Instance(); }
UIGameController* Hud() {
  auto* gc = Controller();
  return gc ? gc->uiGameController.get() : nullptr;
}
CameraController* GameCamera() {
  auto* gc = Controller();
  return gc ? gc->cameraController.get() : nullptr;
}
eng::Camera* WorldCamera() {
  if (auto* c = GameCamera())
    if (auto* cam = c->_camera.get()) return cam;
  return eng::Camera::main();
}
void SetBlockRaycast(bool on) {
  if (auto* hud = Hud())
    if (auto* block = hud->blockRaycast.get()) block->SetActive(on);
}
// The pixels that the 300-pixel follow offset and other screen distances mean
// on this screen: they are pixels of the 1080x1920 reference, so the finger clearance looks
// the same on every screen size.
float ReferencePixel() {
  Vec2 s = eng::Engine::ScreenSize();
  if (s.x <= 0 || s.y <= 0) return 1;
  return std::min(s.x / 1080.f, s.y / 1920.f);
}
eng::Ref<HScrollController> s_current;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Piece

void Piece::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "draggedItemRect", draggedItemRect);
  reader.ReadRef(f, "pieceImg", pieceImg);
  reader.ReadRef(f, "pieceOutlineImg", pieceOutlineImg);
}

float Piece::SlotSize(float w, float h) { return (w < 1.5f && h < 1.5f) ? 130.f : 270.f; }

Vec2 Piece::PictureSize(float w, float h) {
  float c = SlotSize(w, h);
  if (w <= 0 || h <= 0) return {c, c};
  if (w > h) return {c, h * c / w};
  return {w * c / h, c};
}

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

Vec2 Piece::OutlineOffset(float ph, float h) { return {0, h > 0 ? -9.5f * ph / (h * 100) : 0.f}; }

bool Piece::WithinDrop(Vec3 piece, Vec3 target) {
  float dx = piece.x - target.x, dy = piece.y - target.y;
  return dx * dx + dy * dy <= 1.5f * 1.5f;
}

float Piece::FlightSeconds(float distance) { return 0.5f * std::sqrt(std::max(0.f, distance)); }

float Piece::StickerW() const {
  auto* t = objectTarget.get();
  auto* s = t ? t->sticker.get() : nullptr;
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
  eng::Tweens::Kill(transform());
  if (auto* img = pieceImg.get()) eng::Tweens::Kill(img->transform());
  HScrollController::ActiveDrag(firstIndex);
  isDoScaling = true;
  Vec3 t = GetTrueSize();
  eng::Ref<Piece> self(this);
  if (auto* img = pieceImg.get()) {
    eng::Tweens::SizeDelta(img->rectTransform(), {t.x, t.y}, 0.2f)
        ->OnUpdate([self] {
          if (auto* p = self.get()) p->ApplyOutlineFit();
        })
        ->OnComplete([self] {
          if (auto* p = self.get()) {
            p->isDoScaling = false;
            p->ApplyOutlineFit();
          }
        });
  } else {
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
  isDone = true;
  if (strip) {
    if (auto* s = strip->scroll.get()) s->SetEnabled(true);
    strip->canDrag = true;
  }
  // The last piece of the level: from here on the count-down changes nothing (F2).
  if (strip) {
    int open = 0;
    for (auto& p : strip->currentPieces)
      if (p && p.get() != this) ++open;
    if (open == 0)
      if (auto* gc = Controller()) gc->OnLastPieceAccepted();
  }
  eng::Ref<Piece> self(this);
  eng::Ref<ObjectTarget> targetRef(target);
  if (isCheat) {
    if (target) target->PlayEffect();
    gameObject()->SetActive(false);
  } else {
    Vec3 from = WorldPosition();
    Vec3 to = target ? target->transform()->position() : from;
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
    transform()->SetSiblingIndex(firstIndex);
  }
  eng::Ref<Piece> self(this);
  if (auto* img = pieceImg.get()) {
    eng::Tweens::Kill(img->transform());
    eng::Tweens::SizeDelta(img->rectTransform(), startSize, 0.3f)->OnUpdate([self] {
      if (auto* p = self.get()) p->ApplyOutlineFit();
    });
  }
  HScrollController::ReturnScroll(firstIndex, [self] {
    Piece* p = self.get();
    if (!p) return;
    eng::Tweens::LocalMove(p->transform(), {p->firstPos.x, p->firstPos.y, 0}, 0.5f);
    if (auto* s = p->controller.get()) s->canDrag = true;
    SetBlockRaycast(false);
  });
}

// ---------------------------------------------------------------------------------------------
// TweezersController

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
  eng::Ref<TweezersController> self(this);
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

// ---------------------------------------------------------------------------------------------
// WrongImage

void WrongImage::OnEnable() {
  eng::Transform* t = transform();
  eng::Tweens::Kill(t);
  t->SetLocalScale(0);
  eng::Tweens::Scale(t, 1, 0.3f)->SetEase(eng::Ease::OutBack);
  eng::Ref<WrongImage> self(this);
  eng::Tweens::DelayedCall(
      0.5f,
      [self] {
        WrongImage* w = self.get();
        if (!w) return;
        eng::Tweens::Kill(w->transform());
        eng::Tweens::Scale(w->transform(), 0, 0.3f)->SetEase(eng::Ease::InBack)->OnComplete([self] {
          if (auto* me = self.get()) eng::Destroy(me->gameObject());
        });
      },
      true)
      ->SetTarget(this);
}

// ---------------------------------------------------------------------------------------------
// HScrollController

void HScrollController::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "scroll", scroll);
  reader.ReadRef(f, "parentElement", parentElement);
  reader.ReadRef(f, "parentDrag", parentDrag);
  reader.ReadRef(f, "horizontalLayoutGroup", horizontalLayoutGroup);
  reader.ReadRef(f, "contentSizeFitter", contentSizeFitter);
  reader.Read(f, "piecePrefab", piecePrefab);
  reader.ReadRef(f, "pieceCountInScrollText", pieceCountInScrollText);
  reader.ReadRef(f, "handTransform", handTransform);
  reader.Read(f, "cellWidth", cellWidth);
}

HScrollController* HScrollController::Current() {
  if (auto* hud = Hud())
    if (auto* s = hud->scrollController.get()) return s;
  return s_current.get();
}

void HScrollController::Awake() { s_current.Reset(this); }

void HScrollController::Init() {
  camera.Reset(eng::Camera::main());
  CreatePiecesInScroll();
}

void HScrollController::CreatePiecesInScroll() {
  totalPieceCount = 0;
  for (auto& p : currentPieces)
    if (auto* piece = p.get()) eng::Destroy(piece->gameObject());
  currentPieces.clear();
  auto* gc = Controller();
  Level* level = gc ? gc->currentLevel.get() : nullptr;
  if (level) {
    for (auto& layerRef : level->layerTargets) {
      LayerTarget* layer = layerRef.get();
      if (!layer) continue;
      for (auto& targetRef : layer->objectTargets) {
        ObjectTarget* target = targetRef.get();
        if (!target) continue;
        ++totalPieceCount;
        if (!target->sticker || !target->shadow || target->IsDone()) continue;
        eng::GameObject* object = piecePrefab ? eng::Instantiate(piecePrefab, parentElement.get()) : nullptr;
        Piece* piece = object ? object->GetComponent<Piece>() : nullptr;
        if (!piece) {
          eng::Log::Error("HScrollController: the piece template is missing or has no Piece");
          if (object) eng::Destroy(object);
          continue;
        }
        object->name = "Piece_" + std::to_string(target->id);
        piece->id = target->id;
        if (auto* img = piece->pieceImg.get()) img->sprite = target->sticker->sprite;
        if (auto* outline = piece->pieceOutlineImg.get()) outline->sprite = target->stickerOutline;
        piece->objectTarget.Reset(target);
        piece->Init(this);
        currentPieces.emplace_back(piece);
      }
    }
  }
  ShufflePieces();
  SetPieceCountInScrollText(totalPieceCount - static_cast<int>(currentPieces.size()));
  canDrag = true;
}

void HScrollController::ShufflePieces() {
  const int n = static_cast<int>(currentPieces.size());
  for (int i = 0; i < n; ++i) {
    int j = eng::Random::Range(i, n);
    std::swap(currentPieces[i], currentPieces[j]);
  }
  for (int i = 0; i < n; ++i)
    if (auto* p = currentPieces[i].get()) p->transform()->SetSiblingIndex(i);
  SetHorizontalAndContentSize(true);
  for (int i = 0; i < n; ++i) {
    Piece* p = currentPieces[i].get();
    if (!p) continue;
    Vec3 local = p->transform()->localPosition();
    p->firstPos = {local.x, local.y};
    p->firstIndex = i;
    if (auto* img = p->pieceImg.get()) p->startSize = img->rectTransform()->sizeDelta;
  }
  SetHorizontalAndContentSize(false);
}

void HScrollController::SetHorizontalAndContentSize(bool isActive) {
  auto* group = horizontalLayoutGroup.get();
  auto* fitter = contentSizeFitter.get();
  if (group) group->SetEnabled(isActive);
  if (fitter) fitter->SetEnabled(isActive);
  if (isActive) {
    if (fitter) fitter->FitNow();
    if (group) group->LayoutNow();
  }
}

void HScrollController::PiecesInitState() {
  for (int i = 0; i < static_cast<int>(currentPieces.size()); ++i) {
    Piece* p = currentPieces[i].get();
    if (!p) continue;
    Vec3 local = p->transform()->localPosition();
    p->InitState({local.x, local.y}, i);
  }
}

void HScrollController::SetPieceCountInScrollText(int currentPieceCount) {
  eng::Text* text = pieceCountInScrollText.get();
  if (!text) return;
  text->SetText(std::to_string(currentPieceCount) + "/" + std::to_string(totalPieceCount));
  eng::Transform* t = text->transform();
  eng::Tweens::Kill(t);
  eng::Tweens::Kill(text);
  t->SetLocalRotation(0);
  t->SetLocalScale(1);
  eng::Tweens::ShakeRotation(t, 0.5f, 10, 10, 90, true)->SetEase(eng::Ease::InOutSine);
  eng::Tweens::PunchScale(t, {0.2f, 0.2f, 0}, 0.5f, 1, 1)->SetEase(eng::Ease::InOutSine);
}

bool HScrollController::IsLiftGesture(Vec2 d) {
  float sq = d.x * d.x + d.y * d.y;
  if (sq <= 0.5f) return false;
  float cosine = d.y / std::sqrt(sq);
  float angle = std::acos(std::clamp(cosine, -1.f, 1.f)) * eng::Mathf::Rad2Deg;
  return angle < 70.f;
}

Piece* HScrollController::LiftedPiece() const {
  for (auto& p : currentPieces)
    if (p && p->isDragging) return p.get();
  return nullptr;
}

void HScrollController::OnBeginDrag(eng::PointerEventData& e) {
  startPoint = e.position;
  if (auto* cam = GameCamera()) cam->stripHold = true;
}

void HScrollController::OnDrag(eng::PointerEventData& e) {
  Vec2 d = e.position - startPoint;
  eng::ScrollRect* s = scroll.get();
  Piece* pressed = currentClickScroll.get();
  if (d.x * d.x + d.y * d.y <= 0.5f || !s || !s->enabled() || !pressed || !canDrag) return;
  if (IsLiftGesture(d)) {
    dragFinger = e.pointerId;
    pressed->ActivePieceDrag(true);
    s->SetEnabled(false);
    SetBlockRaycast(true);
  } else {
    SetBlockRaycast(false);
  }
}

void HScrollController::OnEndDrag(eng::PointerEventData&) {
  currentClickScroll.Reset();
  if (auto* cam = GameCamera()) cam->stripHold = false;
}

void HScrollController::ActiveDrag(int index) {
  HScrollController* strip = Current();
  if (!strip) return;
  auto& pieces = strip->currentPieces;
  for (int j = index + 1; j < static_cast<int>(pieces.size()); ++j) {
    Piece* p = pieces[j].get();
    Piece* before = pieces[j - 1].get();
    if (!p || !before) continue;
    eng::Tweens::Kill(p->transform());
    eng::Tweens::LocalMove(p->transform(), {before->firstPos.x, before->firstPos.y, 0}, 0.3f);
  }
}

void HScrollController::ReturnScroll(int index, std::function<void()> actionReturnDone) {
  if (HScrollController* strip = Current()) {
    auto& pieces = strip->currentPieces;
    for (int j = index + 1; j < static_cast<int>(pieces.size()); ++j)
      if (Piece* p = pieces[j].get()) eng::Tweens::LocalMoveX(p->transform(), p->firstPos.x, 0.3f);
  }
  if (actionReturnDone) actionReturnDone();
}

void HScrollController::RemovePiece(Piece* piece) {
  if (!piece) return;
  for (auto it = currentPieces.begin(); it != currentPieces.end(); ++it)
    if (*it && (*it)->id == piece->id) {
      currentPieces.erase(it);
      return;
    }
}

Piece* HScrollController::GetOnePieceNotDone() const {
  Piece* best = nullptr;
  for (auto& p : currentPieces)
    if (Piece* piece = p.get())
      if (!best || piece->id < best->id) best = piece;
  return best;
}

int HScrollController::ScrollCase(float x, float W, float V) {
  float r = V != 0 ? x / V : 0;
  if (W <= 0 || r <= 1) return 1;
  if (r < std::fabs(W / V)) return 2;
  return 3;
}

float HScrollController::ScrollTarget(int scrollCase, float x, float W, float left, float spacing, int cell) {
  switch (scrollCase) {
    case 1: return 0;
    case 2: return std::trunc(spacing) + left - x + cell * 0.5f;
    default: return -std::fabs(W);
  }
}

void HScrollController::MoveContentScr(int param, std::function<void()> callback) {
  Piece* piece = nullptr;
  for (auto& p : currentPieces)
    if (p && p->id == param) {
      piece = p.get();
      break;
    }
  eng::RectTransform* content = parentElement.get();
  if (!piece || !content) return;
  float left = 0, spacing = 0;
  if (auto* g = horizontalLayoutGroup.get()) {
    left = static_cast<float>(static_cast<int>(g->padding.left));
    spacing = g->spacing;
  }
  float W = content->size().x;
  float V = gameObject()->rectTransform() ? gameObject()->rectTransform()->size().x : 1080;
  float x = piece->gameObject()->rectTransform() ? piece->gameObject()->rectTransform()->anchoredPosition.x
                                                 : piece->transform()->localPosition().x;
  int c = ScrollCase(x, W, V);
  float target = ScrollTarget(c, x, W, left, spacing, cellWidth);
  // The strip's scroll view is clamped: a target past the content's end (the far cases of
  // the scroll rule can reach −|W|) would leave the strip empty while a piece is held, when the
  // scroll view is off and cannot pull it back.
  target = std::clamp(target, std::min(0.f, V - W), 0.f);
  if (auto* s = scroll.get()) s->StopMovement();
  if (c == 1) {
    Vec2 a = content->anchoredPosition;
    if (a.x * a.x + a.y * a.y < 1e-10f) {
      if (callback) callback();
      return;
    }
  }
  eng::Tweens::Kill(content);
  eng::Tweens::AnchorPosX(content, target, c == 1 ? 0.5f : 1.0f)->SetDelay(0.35f)->OnComplete([callback] {
    if (callback) callback();
  });
}

void HScrollController::CompleteOnePiece() {
  if (Piece* p = GetOnePieceNotDone()) p->DonePiece(true);
}

void HScrollController::Update() {
  if (eng::Input::GetPointerUp()) currentClickScroll.Reset();
  Piece* piece = LiftedPiece();
  if (!canDrag || !piece) return;
  // Follow the finger that lifted the piece; when it has gone, any finger still down.
  const auto& touches = eng::Input::Touches();
  const eng::Touch* finger = nullptr;
  for (const auto& t : touches)
    if (t.fingerId == dragFinger) finger = &t;
  if (!finger && !touches.empty()) finger = &touches.front();
  if (finger) {
    Vec2 aim = finger->position + Vec2{0, 300 * ReferencePixel()};
    eng::Transform* rect = piece->draggedItemRect ? piece->draggedItemRect.get() : piece->transform();
    Vec3 p = rect->position();
    float k = eng::Mathf::Clamp01(10 * eng::Time::deltaTime());
    rect->SetPosition({p.x + (aim.x - p.x) * k, p.y + (aim.y - p.y) * k, p.z});
  }
  if (eng::Input::touchCount() == 0) {
    piece->CheckDonePiece();
    if (!piece->isDone) {
      piece->canBeDragged = piece->isDragging = false;
      piece->ReturnPieceToScroll();
      if (auto* s = scroll.get()) s->SetEnabled(true);
      // Every drop that is not taken gets the wrong mark (the HUD skips drops over the strip),
      // also one let go after the time ran out.
      if (auto* hud = Hud()) hud->SpawnWrongImage(piece->WorldPosition());
    }
  }
}

}  // namespace plv
