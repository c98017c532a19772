// Small components that screens' objects carry and that act on their own: button press
// feedback, a pulse, a click sound, the safe-area inset, a delayed hide, a steady turn and a
// camera sized to a scene width.
#pragma once
#include <string>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace plv {

class UIBaseButton : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
 public:
  eng::Ref<eng::Button> button;
  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  virtual void Action() = 0;
  virtual void OnHoldEvent() {}
  virtual void OnReleaseEvent() {}
  virtual void OnUpdate(float) {}
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  // The editor's validation step: the button on the same object.
  virtual void OnValidate();
  void Awake() override { OnValidate(); }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // The tween id of this object's feedback.
  std::string FeedbackId() const;

 private:
  eng::ClickEvent::Token listener = 0;
  eng::Ref<eng::Button> listenedButton;
};

class UIButtonScalable : public UIBaseButton {
 public:
  float scaleHold = 0.9f;
  float scaleRelease = 1.2f;
  bool isOverrideButton = false;
  bool isIdle = false;
  float idleLoopScale = 1.2f;
  float idleLoopTime = 0.6f;
  void Action() override {}
  void OnHoldEvent() override;
  void OnReleaseEvent() override;
  void ScalableLoop();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void OnValidate() override;
  void OnEnable() override;
};

class UIButtonScaleUp : public UIBaseButton {
 public:
  bool isOverrideButton = false;
  bool _isIdle = false;
  void Action() override {}
  void OnHoldEvent() override;
  void OnReleaseEvent() override {}
  void ScalableLoop();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void OnValidate() override;
  void OnEnable() override;
};

class UIButtonScalableLoop : public eng::Component {
 public:
  float scaleAmount = 1.1f;
  float duration = 1;
  void StartScaleAnimation();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Start() override { StartScaleAnimation(); }
};

class UIButtonAudioClick : public eng::Component {
 public:
  enum class AudioClickType : int { click1 = 0, click2 = 1, normal = 2, hard = 3 };
  AudioClickType _audioClickType = AudioClickType::click1;
  eng::Ref<eng::Button> _button;
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

class SafeAreaTop : public eng::Component {
 public:
  eng::RectTransform* Panel();
  // The top offset for a panel of height h on a screen S pixels high whose safe area ends at
  // `safeTop` pixels (from the bottom).
  static float TopOffset(float h, float screenHeight, float safeTop);

 protected:
  void Awake() override;
  // A window resized (or a notch that turned away) lays the panel out again at once.
  void LateUpdate() override;

 private:
  void Apply();
  eng::Ref<eng::RectTransform> _rectTransform;
  eng::Vec2 appliedScreen;
  eng::Rect appliedSafe;
};

// Keeps a full-screen panel to a centred column no wider than `maxAspect` (width / height) of
// its parent: on a landscape window the portrait layout shows in the middle, the background
// around it, rather than stretched across. Follows window resizes at once.
class PortraitColumn : public eng::Component {
 public:
  float maxAspect = 0.75f;
  // The horizontal inset on each side for a parent of the given size (0 when it is narrow enough).
  static float SideInset(eng::Vec2 parentSize, float maxAspect);
  void Apply();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override { Apply(); }
  void LateUpdate() override;

 private:
  eng::Vec2 appliedParent;
};

class DisableMe : public eng::Component {
 public:
  bool isPool = false;
  float time = 0;
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void OnEnable() override;
};

class SelfDefine : public eng::Component {};

class MatchWidth : public eng::Component {
 public:
  float sceneWidth = 10;
  eng::Ref<eng::Camera> _camera;
  void Init();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;
};

class RotateObject : public eng::Component {
 public:
  float speed = 1;
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Update() override;
};

// A small object pool for self-hiding effect objects: spawn takes a free copy of a template
// (or makes one), despawn hides it for the next spawn.
namespace ObjectPool {
eng::GameObject* Spawn(const eng::TemplatePtr& tmpl, eng::Transform* parent);
void Despawn(eng::GameObject* object);
bool IsPooled(const eng::GameObject* object);
}  // namespace ObjectPool

}  // namespace plv
