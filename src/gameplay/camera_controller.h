// The gameplay camera: a play area sized to the screen bounds the view; one finger
// pans with a rubber band past the limits and a spring back, two fingers pinch-zoom about their
// midpoint; the hint and the win framing move it by tweens.
#pragma once
#include "platform/input.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace plv {

class CameraController : public eng::Component {
 public:
  eng::Ref<eng::Camera> _camera;
  eng::Ref<eng::SpriteRenderer> targetSprite;
  float camHalfHeight = 0, camHalfWidth = 0;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  eng::Vec3 originInputInWorld, originInputInScreen;
  eng::Rect spriteBounds;
  float minZoom = 2, maxZoom = 2;
  float smoothSpeedDrag = 50, smoothSpeedZoom = 50, speedZoom = 0.01f;
  bool clicked = false;
  eng::Vec3 targetPosition;
  bool canDrag = true, canZoom = true;
  eng::Touch input;
  eng::Vec3 inputPos, newPos;
  float springForce = 10;
  float ratio = 0.5625f;
  float screenRatio = 0.5625f;
  float scaleRatio = 0;

  // Holds that UI elements put on the one-finger pan, apart from the tween lock (canDrag), so a
  // tap on a button or a strip drag can never unlock a pan that a hint move or the win
  // framing holds.
  bool uiHold = false;     // IPointerHandlerCamera: an element carrying it is pressed
  bool stripHold = false;  // a drag on the strip is running
  bool CanPan() const { return canDrag && !uiHold && !stripHold; }

  void SetClampPos();
  void MoveToPlay();
  void SetTargetSprite(eng::SpriteRenderer* sprite);
  eng::Vec3 ApplyResistanceToTarget(eng::Vec3 pos) const;
  void ZoomCameraOP(float orthorSize, eng::Vec3 pos);
  float GetRatio();
  void MoveTo(eng::Vec3 targetPos);
  // The same focus, and `keepClear` (world units) between the HUD's top plates and the strip with
  // it, zoomed out as far as that needs (never past the whole area): the tutorial's framing,
  // which leaves room for the places its later layers open.
  void MoveTo(eng::Vec3 targetPos, const eng::Rect& keepClear);
  void MoveToWin();
  void SetCanMove(bool canMove);

  // The play area's local scale for a screen ratio (width ÷ height).
  static eng::Vec3 AreaScaleFor(float screenRatio);
  // Screen size in pixels as the camera reads it.
  static eng::Vec2 ScreenSize();

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  eng::Camera* Cam() const;
  float Size() const;
  void SetSize(float size);
  eng::Vec3 WorldPoint(eng::Vec2 screen) const;
  bool InputBlocked() const;
  void Setup();
  void Focus(eng::Vec3 targetPos, const eng::Rect* keepClear);
  void FollowScreen();
  bool setUp = false;
  eng::Vec2 lastScreen;
  // The framing a hint asked for, while its tweens run (made again when the window is resized).
  bool focusing = false, focusKeeps = false;
  eng::Vec3 focusTarget;
  eng::Rect focusRect;
};

// Pan off while the UI element carrying it is held (pointer down), on again when released.
class IPointerHandlerCamera : public eng::Component,
                              public eng::IPointerDownHandler,
                              public eng::IPointerUpHandler {
 public:
  void OnPointerDown(eng::PointerEventData& eventData) override;
  void OnPointerUp(eng::PointerEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  bool holding = false;
};

}  // namespace plv
