/*
 * Fills the strip with one piece per open target of the current level, lets a drag either scroll
 * the strip or lift a piece, and moves the lifted piece until it is dropped. CreatePiecesInScroll
 * builds currentPieces, then ShufflePieces orders them and records each one's resting place, which
 * ActiveDrag and ReturnScroll later use to close and reopen a gap. A lift starts in OnDrag, but
 * from there Update does the work: it polls the touches, moves the piece and settles the drop. The
 * scroll view is off while a piece is held, and its enabled flag also stops a second lift.
 */
#include "gameplay/hscroll_controller.h"

#include <algorithm>
#include <cmath>

#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_access.h"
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

REGISTER_COMPONENT(HScrollController);

using eng::Vec2;
using eng::Vec3;
using gameplay::Controller;
using gameplay::GameCamera;
using gameplay::Hud;
using gameplay::SetBlockRaycast;
using gameplay::WorldCamera;

namespace {
// The pixels that the 300-pixel follow offset and other screen distances mean
// on this screen: they are pixels of the 1080x1920 reference, so the finger clearance looks
// the same on every screen size.
float ReferencePixel() {
  // The smaller ratio wins, so a 1080x2400 screen gives min(1, 1.25) = 1 and a length of 300 stays
  // 300 pixels. Without a screen size the factor is 1.
  Vec2 s = eng::Engine::ScreenSize();
  if (s.x <= 0 || s.y <= 0) return 1;
  return std::min(s.x / 1080.f, s.y / 1920.f);
}
eng::Ref<HScrollController> s_current;
}  // namespace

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

// The HUD's strip comes first; the one that woke last serves only while the HUD has none.
HScrollController* HScrollController::Current() {
  if (auto* hud = Hud())
    if (auto* s = hud->scrollController.get()) return s;
  return s_current.get();
}

void HScrollController::Awake() { s_current.Reset(this); }

// The controller's currentLevel must be set before this call, otherwise the strip stays empty and
// the counter shows 0/0.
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
        // Counted before the checks below, so a target that gets no piece still belongs to the
        // total and shows as placed: 12 targets of which 4 are done give 8 pieces and the text
        // 4/12.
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
    // Each place i draws from the places not yet fixed, i to n - 1, so no piece is lost or
    // doubled.
    int j = eng::Random::Range(i, n);
    std::swap(currentPieces[i], currentPieces[j]);
  }
  for (int i = 0; i < n; ++i)
    if (auto* p = currentPieces[i].get()) p->transform()->SetSiblingIndex(i);
  // The layout has to run now, after the sibling order is set, because the loop below reads the
  // positions it produces.
  SetHorizontalAndContentSize(true);
  for (int i = 0; i < n; ++i) {
    Piece* p = currentPieces[i].get();
    if (!p) continue;
    Vec3 local = p->transform()->localPosition();
    p->firstPos = {local.x, local.y};
    p->firstIndex = i;
    if (auto* img = p->pieceImg.get()) p->startSize = img->rectTransform()->sizeDelta;
  }
  // With the layout left on, it would compete with the tweens that slide single pieces along the
  // strip.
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

// Hands each piece its position and list index as they are at this moment, so the pieces should be
// at rest when it is called. Indexes shift down once RemovePiece has taken out an earlier piece.
void HScrollController::PiecesInitState() {
  for (int i = 0; i < static_cast<int>(currentPieces.size()); ++i) {
    Piece* p = currentPieces[i].get();
    if (!p) continue;
    Vec3 local = p->transform()->localPosition();
    p->InitState({local.x, local.y}, i);
  }
}

// The argument is the number shown before the slash, which CreatePiecesInScroll fills with the
// pieces already placed, not those left in the strip.
void HScrollController::SetPieceCountInScrollText(int currentPieceCount) {
  eng::Text* text = pieceCountInScrollText.get();
  if (!text) return;
  text->SetText(std::to_string(currentPieceCount) + "/" + std::to_string(totalPieceCount));
  eng::Transform* t = text->transform();
  // A shake or punch cut off halfway would leave the text tilted or scaled, so both are stopped
  // and the pose reset before new ones start.
  eng::Tweens::Kill(t);
  eng::Tweens::Kill(text);
  t->SetLocalRotation(0);
  t->SetLocalScale(1);
  eng::Tweens::ShakeRotation(t, 0.5f, 10, 10, 90, true)->SetEase(eng::Ease::InOutSine);
  eng::Tweens::PunchScale(t, {0.2f, 0.2f, 0}, 0.5f, 1, 1)->SetEase(eng::Ease::InOutSine);
}

// The cosine to straight up is d.y / |d|. A drag of (30, 20) lies about 56° from up and lifts;
// (30, 10) lies about 72° away and scrolls. The clamp keeps a rounding error from taking acos out
// of its domain.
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
  // Measured from the start of the drag, not from the last event, so a drag that began sideways
  // can still become a lift when it turns upward.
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

// Closes the gap at index: each later piece slides to the resting place of the one before it. With
// places at x 100, 370 and 640 and index 0, the second goes to 100 and the third to 370. firstPos
// itself stays unchanged, which lets ReturnScroll undo the move. The index must not be negative,
// as piece j reads piece j - 1.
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

// Matches by id and takes out the first hit only. The piece object is not destroyed, and the other
// pieces keep their recorded places until something such as PiecesInitState renews them.
void HScrollController::RemovePiece(Piece* piece) {
  if (!piece) return;
  for (auto it = currentPieces.begin(); it != currentPieces.end(); ++it)
    if (*it && (*it)->id == piece->id) {
      currentPieces.erase(it);
      return;
    }
}

// Picks the lowest id, so the shuffle has no influence. isDone is not read: being in currentPieces
// is what counts as open.
Piece* HScrollController::GetOnePieceNotDone() const {
  Piece* best = nullptr;
  for (auto& p : currentPieces)
    if (Piece* piece = p.get())
      if (!best || piece->id < best->id) best = piece;
  return best;
}

// r is the piece's distance in strip widths. With V = 1080 and W = 2700, x = 800 gives ToStart, x
// = 1755 gives ToPiece (1.625 < 2.5) and x = 2800 gives ToEnd. A zero V makes r 0 and returns
// before the division by V.
HScrollController::Scroll HScrollController::ScrollCase(float x, float W, float V) {
  float r = V != 0 ? x / V : 0;
  if (W <= 0 || r <= 1) return Scroll::ToStart;
  if (r < std::fabs(W / V)) return Scroll::ToPiece;
  return Scroll::ToEnd;
}

float HScrollController::ScrollTarget(Scroll scrollCase, float x, float W, float left, float spacing,
                                      int cell) {
  switch (scrollCase) {
    case Scroll::ToStart: return 0;
    // With spacing 20, left 30, x 1755 and cell 270 this is 20 + 30 - 1755 + 135 = -1570; the
    // content moves left, hence the negative value.
    case Scroll::ToPiece: return std::trunc(spacing) + left - x + cell * 0.5f;
    case Scroll::ToEnd: break;
  }
  return -std::fabs(W);
}

// param is a piece id, not an index. If no piece has that id, or there is no content, the callback
// is never called.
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
  Scroll c = ScrollCase(x, W, V);
  float target = ScrollTarget(c, x, W, left, spacing, cellWidth);
  // The strip's scroll view is clamped: a target past the content's end (the far cases of
  // the scroll rule can reach −|W|) would leave the strip empty while a piece is held, when the
  // scroll view is off and cannot pull it back.
  target = std::clamp(target, std::min(0.f, V - W), 0.f);
  if (auto* s = scroll.get()) s->StopMovement();
  if (c == Scroll::ToStart) {
    Vec2 a = content->anchoredPosition;
    // Content already at the start needs no tween, so the callback comes at once, without the
    // delay.
    if (a.x * a.x + a.y * a.y < 1e-10f) {
      if (callback) callback();
      return;
    }
  }
  eng::Tweens::Kill(content);
  eng::Tweens::AnchorPosX(content, target, c == Scroll::ToStart ? 0.5f : 1.0f)
      ->SetDelay(0.35f)
      ->OnComplete([callback] {
        if (callback) callback();
      });
}

void HScrollController::CompleteOnePiece() {
  if (Piece* p = GetOnePieceNotDone()) p->DonePiece(true);
}

void HScrollController::Update() {
  // Also covers a press that never became a drag and so gets no OnEndDrag.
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
    // Covers a share of the remaining way each frame: at 60 frames per second k is about 0.17, so
    // 300 pixels shrink to 250. The limit of 1 keeps a frame longer than 0.1 seconds from
    // overshooting.
    float k = eng::Mathf::Clamp01(10 * eng::Time::deltaTime());
    rect->SetPosition({p.x + (aim.x - p.x) * k, p.y + (aim.y - p.y) * k, p.z});
  }
  // The drop waits until no finger is left on the screen, so a second finger keeps the piece up.
  if (eng::Input::touchCount() == 0) {
    piece->CheckDonePiece();
    if (!piece->isDone) {
      // Cleared so that LiftedPiece no longer finds this piece; otherwise the drop would be
      // handled again on the next frame.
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
