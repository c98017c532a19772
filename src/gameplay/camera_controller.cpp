#include "gameplay/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "gameplay/gameplay_controller.h"
#include "gameplay/hscroll_controller.h"
#include "gameplay/ui_game_controller.h"
#include "platform/engine.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace plv {

REGISTER_COMPONENT(CameraController);
REGISTER_COMPONENT(IPointerHandlerCamera);

using eng::Vec2;
using eng::Vec3;
using eng::Mathf::Clamp01;

void CameraController::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "_camera", _camera);
  reader.ReadRef(f, "targetSprite", targetSprite);
  reader.Read(f, "minZoom", minZoom);
  reader.Read(f, "maxZoom", maxZoom);
  reader.Read(f, "smoothSpeedDrag", smoothSpeedDrag);
  reader.Read(f, "smoothSpeedZoom", smoothSpeedZoom);
  reader.Read(f, "speedZoom", speedZoom);
  reader.Read(f, "springForce", springForce);
  reader.Read(f, "canDrag", canDrag);
  reader.Read(f, "canZoom", canZoom);
}

Vec2 CameraController::ScreenSize() { return eng::Engine::ScreenSize(); }

Vec3 CameraController::AreaScaleFor(float sr) {
  if (sr > 0.5625f) return {2160 * sr / 0.5625f, 3840, 0};
  return {2160, 3840 * 0.5625f / sr, 0};
}

eng::Camera* CameraController::Cam() const {
  if (auto* c = _camera.get()) return c;
  return GetComponent<eng::Camera>();
}

float CameraController::Size() const {
  auto* c = Cam();
  return c ? c->orthographicSize : 1;
}

void CameraController::SetSize(float size) {
  if (auto* c = Cam()) c->orthographicSize = std::max(0.01f, size);
}

Vec3 CameraController::WorldPoint(Vec2 screen) const {
  auto* c = Cam();
  return c ? c->ScreenToWorldPoint(screen) : Vec3{screen.x, screen.y, 0};
}

void CameraController::Awake() {
  Vec2 s = ScreenSize();
  screenRatio = s.y > 0 ? s.x / s.y : 0.5625f;
}

void CameraController::Start() { Setup(); }

void CameraController::Setup() {
  if (setUp) return;
  setUp = true;
  ratio = 0.5625f;
  Vec2 s = ScreenSize();
  screenRatio = s.y > 0 ? s.x / s.y : ratio;
  if (auto* area = targetSprite.get()) area->transform()->SetLocalScale(AreaScaleFor(screenRatio));
  targetPosition = transform()->position();
  if (auto* area = targetSprite.get()) spriteBounds = area->bounds();
  SetSize(spriteBounds.h > 0 ? spriteBounds.h / 2 : Size());
  SetClampPos();
  MoveToPlay();
  lastScreen = s;
}

void CameraController::SetClampPos() {
  Vec2 s = ScreenSize();
  camHalfHeight = Size();
  camHalfWidth = s.y > 0 ? camHalfHeight * s.x / s.y : camHalfHeight;
  minX = spriteBounds.x + camHalfWidth;
  maxX = spriteBounds.xMax() - camHalfWidth;
  minY = spriteBounds.y + camHalfHeight;
  maxY = spriteBounds.yMax() - camHalfHeight;
}

void CameraController::MoveToPlay() {
  maxZoom = spriteBounds.h / 2;
  minZoom = std::max(maxZoom - 8, 2.0f);
  if (auto* c = Cam()) {
    eng::Tweens::OrthoSize(c, maxZoom, 0.5f)->OnUpdate(eng::Bind(this, &CameraController::SetClampPos));
  }
}

void CameraController::SetTargetSprite(eng::SpriteRenderer* sprite) {
  targetSprite.Reset(sprite);
  targetPosition = transform()->position();
  if (sprite) {
    spriteBounds = sprite->bounds();
    SetSize(spriteBounds.h / 2);
  }
  SetClampPos();
}

Vec3 CameraController::ApplyResistanceToTarget(Vec3 pos) const {
  if (pos.x < minX)
    pos.x = minX + (pos.x - minX) * 0.3f;
  else if (pos.x > maxX)
    pos.x = maxX + (pos.x - maxX) * 0.3f;
  if (pos.y < minY)
    pos.y = minY + (pos.y - minY) * 0.3f;
  else if (pos.y > maxY)
    pos.y = maxY + (pos.y - maxY) * 0.3f;
  return pos;
}

void CameraController::ZoomCameraOP(float orthorSize, Vec3 pos) {
  float dt = eng::Time::deltaTime();
  float size = Size();
  SetSize(size + (orthorSize - size) * Clamp01(smoothSpeedZoom * dt));
  Vec3 p = transform()->position();
  float k = Clamp01(smoothSpeedDrag * dt);
  transform()->SetPosition({p.x + (pos.x - p.x) * k, p.y + (pos.y - p.y) * k, p.z});
  SetClampPos();
  if (auto* strip = HScrollController::Current())
    if (Piece* pressed = strip->currentClickScroll.get()) pressed->UpdateImageScale();
}

float CameraController::GetRatio() {
  float s = Size();
  if (screenRatio < ratio) s = s * screenRatio / ratio;
  scaleRatio = s;
  return s / 9.67f;
}

void CameraController::SetCanMove(bool canMove) { canZoom = canDrag = canMove; }

void CameraController::MoveTo(Vec3 targetPos) { Focus(targetPos, nullptr); }

void CameraController::MoveTo(Vec3 targetPos, const eng::Rect& keepClear) { Focus(targetPos, &keepClear); }

namespace {
// The band the HUD leaves clear, as fractions of the screen height from the bottom.
void HudBand(float& bottom, float& top) {
  bottom = 0;
  top = 1;
  if (auto* gc = GamePlayController::Instance())
    if (auto* hud = gc->uiGameController.get()) hud->ClearBand(bottom, top);
}
}  // namespace

void CameraController::Focus(Vec3 targetPos, const eng::Rect* keepClear) {
  canDrag = canZoom = false;
  focusing = true;
  focusTarget = targetPos;
  focusKeeps = keepClear != nullptr;
  if (keepClear) focusRect = *keepClear;
  auto* c = Cam();
  eng::Tweens::Kill(transform());
  if (c) eng::Tweens::Kill(c);
  float middle = (maxZoom + minZoom) / 2;
  float size = Size() > middle ? middle : Size();
  bool frame = false;
  float frameY = 0;
  if (keepClear && keepClear->h > 0) {
    float bottom = 0, top = 1;
    HudBand(bottom, top);
    // The size at which the rectangle's height fills the band; one that cannot fit even with the
    // whole area in view is left out, and the target alone is focused.
    // A little room is left above and below, so the places don't touch the plates.
    float need = keepClear->h / (2 * 0.92f * std::max(0.05f, top - bottom));
    if (need <= maxZoom) {
      size = std::max(size, need);
      frame = true;
      frameY = keepClear->y + keepClear->h / 2;
    }
  }
  auto move = eng::Bind(this, [targetPos, frame, frameY](CameraController& me) {
    Vec3 p = me.transform()->position();
    Vec3 to = targetPos;
    if (frame) to.y = frameY;
    // The target goes to the middle of the band the HUD leaves clear (between the top plates
    // and the strip), not to the middle of the screen behind them.
    float bottom = 0, top = 1;
    HudBand(bottom, top);
    to.y -= (bottom + top - 1) * me.Size();
    to.x = to.x < me.minX ? me.minX : (to.x > me.maxX ? me.maxX : to.x);
    to.y = to.y < me.minY ? me.minY : (to.y > me.maxY ? me.maxY : to.y);
    to.z = p.z;
    eng::Tweens::Move(me.transform(), to, 0.3f)->OnComplete(eng::Bind(&me, [](CameraController& m) {
      m.focusing = false;
      m.SetCanMove(true);
    }));
  });
  if (c && std::fabs(Size() - size) > 1e-4f) {
    eng::Tweens::OrthoSize(c, size, 0.3f)
        ->OnUpdate(eng::Bind(this, &CameraController::SetClampPos))
        ->OnComplete(eng::Bind(this, [move](CameraController& me) {
          me.SetClampPos();
          move();
        }));
  } else {
    move();
  }
}

void CameraController::MoveToWin() {
  canDrag = canZoom = false;
  focusing = false;
  auto* c = Cam();
  // A hint move still running would otherwise free the input in the middle of the framing.
  eng::Tweens::Kill(transform());
  if (c) eng::Tweens::Kill(c);
  eng::Tweens::Move(transform(), {0, -4.2f, -10}, 0.5f)
      ->OnUpdate(eng::Bind(this, &CameraController::SetClampPos));
  if (c) eng::Tweens::OrthoSize(c, maxZoom, 0.5f);
}

bool CameraController::InputBlocked() const {
  auto* gc = GamePlayController::Instance();
  if (!gc) return false;
  return gc->gameState == StateGame::Lose || gc->gameState == StateGame::Pause;
}

void CameraController::Update() {
  if (InputBlocked()) return;
  const auto& touches = eng::Input::Touches();
  // A desktop has no pinch: the plain wheel zooms about the pointer, a step a notch, within
  // the pinch's range (never from over the strip).
  float wheel = eng::Input::scrollDelta();
  if (wheel != 0 && canZoom && touches.empty()) {
    Vec3 m = WorldPoint(eng::Input::scrollPosition());
    auto* gc = GamePlayController::Instance();
    UIGameController* hud = gc ? gc->uiGameController.get() : nullptr;
    float top = hud ? hud->GetTopScroll() : -1e30f;
    float now = Size();
    if (m.y > top && now > 0) {
      constexpr float kWheelStep = 0.9f;  // size factor per notch up
      float size = std::clamp(now * std::pow(kWheelStep, wheel), minZoom, maxZoom);
      float f = size / now;
      Vec3 p = transform()->position();
      SetSize(size);
      transform()->SetPosition({m.x + f * (p.x - m.x), m.y + f * (p.y - m.y), p.z});
      SetClampPos();
    }
  }
  if (touches.size() == 1) {
    const eng::Touch& t = touches[0];
    input = t;
    if (t.phase == eng::TouchPhase::Began && CanPan()) {
      originInputInWorld = WorldPoint(t.position);
      auto* gc = GamePlayController::Instance();
      UIGameController* hud = gc ? gc->uiGameController.get() : nullptr;
      float top = hud ? hud->GetTopScroll() : -1e30f;
      if (originInputInWorld.y > top) {
        originInputInScreen = {t.position.x, t.position.y, 0};
        clicked = true;
      }
    } else if (t.phase == eng::TouchPhase::Moved && CanPan() && clicked) {
      inputPos = WorldPoint(t.position);
      Vec3 p = transform()->position();
      newPos = {p.x - (inputPos.x - originInputInWorld.x), p.y - (inputPos.y - originInputInWorld.y), p.z};
      targetPosition = ApplyResistanceToTarget(newPos);
      float k = Clamp01(smoothSpeedDrag * eng::Time::deltaTime());
      transform()->SetPosition({p.x + (targetPosition.x - p.x) * k, p.y + (targetPosition.y - p.y) * k, p.z});
    } else if ((t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) && clicked) {
      clicked = false;
    }
  } else if (touches.size() == 2 && canZoom) {
    clicked = false;
    const eng::Touch& a = touches[0];
    const eng::Touch& b = touches[1];
    Vec3 m = WorldPoint((a.position + b.position) * 0.5f);
    float current = Vec2::Distance(a.position, b.position);
    float previous = Vec2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    float now = Size();
    float size = now - (current - previous) * speedZoom;
    if (size < minZoom)
      size = minZoom;
    else if (size > maxZoom)
      size = maxZoom;
    Vec3 p = transform()->position();
    float f = now > 0 ? size / now : 1;
    Vec3 target{m.x + f * (p.x - m.x), m.y + f * (p.y - m.y), p.z};
    ZoomCameraOP(size, target);
    bool aEnded = a.phase == eng::TouchPhase::Ended || a.phase == eng::TouchPhase::Canceled;
    bool bEnded = b.phase == eng::TouchPhase::Ended || b.phase == eng::TouchPhase::Canceled;
    if (aEnded)
      originInputInWorld = WorldPoint(b.position);
    else if (bEnded)
      originInputInWorld = WorldPoint(a.position);
  }
}

void CameraController::FollowScreen() {
  Vec2 s = ScreenSize();
  if (!setUp || s.x <= 0 || s.y <= 0 || (s.x == lastScreen.x && s.y == lastScreen.y)) return;
  lastScreen = s;
  // A resized window (a phone turned, a desktop window dragged) gets the play area and the zoom
  // range of its new shape at once, and the limits with them: limits of the old shape would hold
  // the view off to one side, with a hint's target off the screen.
  float oldMax = maxZoom, size = Size();
  screenRatio = s.x / s.y;
  if (auto* area = targetSprite.get()) {
    area->transform()->SetLocalScale(AreaScaleFor(screenRatio));
    spriteBounds = area->bounds();
    maxZoom = spriteBounds.h / 2;
    minZoom = std::max(maxZoom - 8, 2.0f);
    // The whole area stays the whole area; any other zoom stays as it was, within the new range.
    SetSize(size >= oldMax - 1e-3f ? maxZoom : std::clamp(size, minZoom, maxZoom));
  }
  SetClampPos();
  // A hint's framing still on its way is made again for the new shape.
  if (focusing) Focus(focusTarget, focusKeeps ? &focusRect : nullptr);
}

void CameraController::LateUpdate() {
  FollowScreen();
  if (clicked) return;
  Vec3 p = transform()->position();
  float vx = p.x < minX ? (minX - p.x) * springForce : (p.x > maxX ? (maxX - p.x) * springForce : 0);
  float vy = p.y < minY ? (minY - p.y) * springForce : (p.y > maxY ? (maxY - p.y) * springForce : 0);
  if (vx == 0 && vy == 0) return;
  float dt = eng::Time::deltaTime();
  transform()->SetPosition({p.x + vx * dt, p.y + vy * dt, p.z});
}

// ---- IPointerHandlerCamera ----

namespace {
CameraController* GameplayCamera() {
  auto* gc = GamePlayController::Instance();
  if (gc && gc->cameraController) return gc->cameraController.get();
  return eng::FindObjectOfType<CameraController>();
}
}  // namespace

void IPointerHandlerCamera::OnPointerDown(eng::PointerEventData&) {
  holding = true;
  if (auto* c = GameplayCamera()) c->uiHold = true;
}

void IPointerHandlerCamera::OnPointerUp(eng::PointerEventData&) {
  holding = false;
  if (auto* c = GameplayCamera()) c->uiHold = false;
}

void IPointerHandlerCamera::OnDisable() {
  // An element switched off while pressed never sees its pointer-up.
  if (holding)
    if (auto* c = GameplayCamera()) c->uiHold = false;
  holding = false;
}

}  // namespace plv
