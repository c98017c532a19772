// Small reusable pieces: value tweens and fades, clamps and wraps, the repeating-tween
// components (button shine), texture scrolling, a cache of waits and a text helper.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/material.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/template.h"
#include "platform/tween.h"

namespace eng {
class CanvasGroup;
class Image;
class SpriteRenderer;
}  // namespace eng

namespace plv {

// Named float properties and a texture offset: what our visual components drive. Each
// component that needs one keeps its own copy so one button's sweep never shows on another.
using Material = eng::Material;
// The material a graphic draws with (a shared default until a component gives it a copy).
// UI images draw theirs; a sprite renderer's is kept for its components only.
namespace Materials {
std::shared_ptr<Material> Of(const eng::Object* graphic);
void Set(const eng::Object* graphic, std::shared_ptr<Material> material);
}  // namespace Materials

// Ease by its name ("Linear", "OutQuad", ...); Unset for an unknown name.
eng::Ease EaseFromName(const std::string& name);

namespace ExtensionMethods {
eng::TweenPtr TweenTo(float startValue, float endValue, float time, eng::Ease ease,
                      std::function<void(float)> onUpdate);
eng::TweenPtr TweenTo(int startValue, int endValue, float time, eng::Ease ease,
                      std::function<void(int)> onUpdate);
eng::TweenPtr DoShowCg(eng::CanvasGroup* cg, float time, eng::Ease ease = eng::Ease::Unset,
                       bool showNow = false);
eng::TweenPtr DoHideCg(eng::CanvasGroup* cg, float time, eng::Ease ease = eng::Ease::Unset,
                       bool hideNow = false);
eng::TweenPtr DoShowCg(eng::Image* cg, float time, eng::Ease ease = eng::Ease::Unset, bool showNow = false);
eng::TweenPtr DoHideCg(eng::Image* cg, float time, eng::Ease ease = eng::Ease::Unset, bool hideNow = false);
eng::TweenPtr DoShowSpr(eng::SpriteRenderer* cg, float time, eng::Ease ease = eng::Ease::Unset,
                        bool showNow = false);
eng::TweenPtr DoHideSpr(eng::SpriteRenderer* cg, float time, eng::Ease ease = eng::Ease::Unset,
                        bool hideNow = false);
eng::TweenPtr DoJumpIn(eng::CanvasGroup* cg, float time, eng::Ease ease = eng::Ease::Unset,
                       bool showNow = false);

template <class T>
T* GetOrAddComponent(eng::GameObject* object) {
  if (auto* c = object->GetComponent<T>()) return c;
  return object->AddComponent<T>();
}
float ClampAngle(float angle);
float ClampAngle1(float angle);
float ClampAngle(float angle, float from, float to);
float ModularClamp(float val, float min, float max, float rangemin = -180.0f, float rangemax = 180.0f);
template <class T>
std::vector<T>& Swap(std::vector<T>& list, int indexA, int indexB) {
  std::swap(list[indexA], list[indexB]);
  return list;
}
eng::Vec3 GetMousePos();
int WrapInt(int x_min, int x_max, int x);
}  // namespace ExtensionMethods

// Waits by exact duration, made once and reused.
namespace WaitCache {
const eng::WaitSeconds& Get(float seconds);
const eng::WaitForEndOfFrame& EndOfFrame();
const eng::WaitSeconds& OneSecond();
size_t CachedCount();  // tests
}  // namespace WaitCache

namespace StringMethod {
// Every shortest "(...)" run on one line, parentheses removed, joined: a(bc)d(ef) -> bcef.
std::string GetStringInChar(const std::string& input);
}  // namespace StringMethod

// Starts a float tween now and then every _timeBreak seconds, each one replacing the last,
// and hands every value to Change.
class RepeatingTweenBehaviour : public eng::Component {
 public:
  float _start = 0;
  float _end = 1;
  float _timeBreak = 4;
  float _time = 1;
  eng::Ease _ease = eng::Ease::Linear;
  eng::TweenPtr _t;
  std::function<void()> ReturnActioning;
  bool _return = false;

  virtual void Change(float va) { (void)va; }
  virtual void Kill(bool val) { _return = val; }
  void TweenTo();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Start() override;
  void OnDestroy() override;
};

class MaterialPropertyTweener : public RepeatingTweenBehaviour {
 public:
  std::vector<std::string> _nameProperty;
  std::shared_ptr<Material> _material;
  void Change(float va) override;
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

class UIButtonShineEffectUpdate : public MaterialPropertyTweener {
 public:
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;
  void OnValidate();  // an empty property list becomes "_ShineLocation"

 protected:
  void Awake() override;
};

class ScrollTextureUI : public eng::Component {
 public:
  eng::Ref<eng::Image> _image;
  eng::Vec2 speed;
  std::shared_ptr<Material> material;
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace plv
