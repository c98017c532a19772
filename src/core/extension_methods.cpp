/*
 * Fade helpers prepare their target, start an engine tween and, where input or visibility must
 * change at the end, finish in its completion callback. The repeating components form a chain: a
 * timer calls TweenTo, the tween calls the virtual Change, and the subclass writes the value into
 * a material it cloned in Awake. Materials stores those clones, so a component copies the current
 * material and sets the copy before writing to it.
 */
#include "core/extension_methods.h"

#include <cmath>
#include <regex>
#include <unordered_map>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace plv {

REGISTER_COMPONENT(RepeatingTweenBehaviour);
REGISTER_COMPONENT(MaterialPropertyTweener);
REGISTER_COMPONENT(UIButtonShineEffectUpdate);
REGISTER_COMPONENT(ScrollTextureUI);

namespace Materials {
namespace {
// The material of an object that has no material field of its own. The owner is held weakly, so an
// entry does not keep it alive.
struct Slot {
  std::weak_ptr<const eng::Object> owner;
  std::shared_ptr<Material> material;
};
std::unordered_map<uint64_t, Slot>& Table() {
  static std::unordered_map<uint64_t, Slot> table;
  return table;
}
}  // namespace
// Null, no entry and a dead owner all give the shared default. Copy the result before changing it,
// or the change shows on other graphics that use it.
std::shared_ptr<Material> Of(const eng::Object* graphic) {
  static auto shared = std::make_shared<Material>();  // the default material every graphic starts with
  if (!graphic) return shared;
  if (auto* ui = dynamic_cast<const eng::Graphic*>(graphic)) return ui->material ? ui->material : shared;
  auto& t = Table();
  auto it = t.find(graphic->InstanceId());
  if (it == t.end() || it->second.owner.expired()) return shared;
  return it->second.material;
}
void Set(const eng::Object* graphic, std::shared_ptr<Material> material) {
  if (!graphic) return;
  if (auto* ui = dynamic_cast<const eng::Graphic*>(graphic)) {
    const_cast<eng::Graphic*>(ui)->material = std::move(material);
    return;
  }
  auto& t = Table();
  // Dead owners are swept on each table write, so entries of destroyed objects do not pile up.
  for (auto it = t.begin(); it != t.end();) it = it->second.owner.expired() ? t.erase(it) : std::next(it);
  t[graphic->InstanceId()] = {graphic->weak_from_this(), std::move(material)};
}
}  // namespace Materials

eng::Ease EaseFromName(const std::string& name) {
  static const std::pair<const char*, eng::Ease> names[] = {{"Linear", eng::Ease::Linear},
                                                            {"InSine", eng::Ease::InSine},
                                                            {"OutSine", eng::Ease::OutSine},
                                                            {"InOutSine", eng::Ease::InOutSine},
                                                            {"InQuad", eng::Ease::InQuad},
                                                            {"OutQuad", eng::Ease::OutQuad},
                                                            {"InOutQuad", eng::Ease::InOutQuad},
                                                            {"InCubic", eng::Ease::InCubic},
                                                            {"OutCubic", eng::Ease::OutCubic},
                                                            {"InOutCubic", eng::Ease::InOutCubic},
                                                            {"InQuart", eng::Ease::InQuart},
                                                            {"OutQuart", eng::Ease::OutQuart},
                                                            {"InOutQuart", eng::Ease::InOutQuart},
                                                            {"InQuint", eng::Ease::InQuint},
                                                            {"OutQuint", eng::Ease::OutQuint},
                                                            {"InOutQuint", eng::Ease::InOutQuint},
                                                            {"InExpo", eng::Ease::InExpo},
                                                            {"OutExpo", eng::Ease::OutExpo},
                                                            {"InOutExpo", eng::Ease::InOutExpo},
                                                            {"InCirc", eng::Ease::InCirc},
                                                            {"OutCirc", eng::Ease::OutCirc},
                                                            {"InOutCirc", eng::Ease::InOutCirc},
                                                            {"InElastic", eng::Ease::InElastic},
                                                            {"OutElastic", eng::Ease::OutElastic},
                                                            {"InOutElastic", eng::Ease::InOutElastic},
                                                            {"InBack", eng::Ease::InBack},
                                                            {"OutBack", eng::Ease::OutBack},
                                                            {"InOutBack", eng::Ease::InOutBack},
                                                            {"InBounce", eng::Ease::InBounce},
                                                            {"OutBounce", eng::Ease::OutBounce},
                                                            {"InOutBounce", eng::Ease::InOutBounce}};
  // The match is exact and case-sensitive, so "linear" ends as Unset.
  for (auto& [n, e] : names)
    if (name == n) return e;
  return eng::Ease::Unset;
}

namespace ExtensionMethods {

namespace {
// Unset means the caller made no choice, and the tween keeps the ease it was created with. A null
// tween passes through.
eng::TweenPtr WithEase(eng::TweenPtr t, eng::Ease ease) {
  if (t && ease != eng::Ease::Unset) t->SetEase(ease);
  return t;
}
}  // namespace

eng::TweenPtr TweenTo(float startValue, float endValue, float time, eng::Ease ease,
                      std::function<void(float)> onUpdate) {
  return WithEase(eng::Tweens::Value(startValue, endValue, time,
                                     [onUpdate](float v) {
                                       if (onUpdate) onUpdate(v);
                                     }),
                  ease);
}

eng::TweenPtr TweenTo(int startValue, int endValue, float time, eng::Ease ease,
                      std::function<void(int)> onUpdate) {
  return WithEase(eng::Tweens::Value(static_cast<float>(startValue), static_cast<float>(endValue), time,
                                     [onUpdate](float v) {
                                       // Rounds to the nearest integer instead of cutting off: on
                                       // the way from 0 to 10, 9.6 already reports 10.
                                       if (onUpdate) onUpdate(static_cast<int>(std::lround(v)));
                                     }),
                  ease);
}

// The group accepts no input until the fade completes, but blocks raycasts from the start so that
// taps do not reach what lies behind. Alpha restarts at 0 even if the group was visible. showNow
// makes the fade zero seconds long; the callback still does the enabling.
eng::TweenPtr DoShowCg(eng::CanvasGroup* cg, float time, eng::Ease ease, bool showNow) {
  if (!cg) return nullptr;
  cg->gameObject()->SetActive(true);
  cg->alpha = 0;
  cg->interactable = false;
  cg->blocksRaycasts = true;
  // The group may be gone when the tween completes, so the callback holds a Ref and tests it.
  eng::Ref<eng::CanvasGroup> ref(cg);
  auto t = WithEase(eng::Tweens::Fade(cg, 1.0f, showNow ? 0.0f : time), ease);
  t->OnComplete([ref] {
    if (auto* g = ref.get()) g->interactable = true;
  });
  return t;
}

// Fades from the current alpha. Raycasts stay blocked until completion, which releases them and
// deactivates the object.
eng::TweenPtr DoHideCg(eng::CanvasGroup* cg, float time, eng::Ease ease, bool hideNow) {
  if (!cg) return nullptr;
  cg->interactable = false;
  cg->blocksRaycasts = true;
  eng::Ref<eng::CanvasGroup> ref(cg);
  auto t = WithEase(eng::Tweens::Fade(cg, 0.0f, hideNow ? 0.0f : time), ease);
  t->OnComplete([ref] {
    if (auto* g = ref.get()) {
      g->blocksRaycasts = false;
      g->gameObject()->SetActive(false);
    }
  });
  return t;
}

// Unlike the canvas group version, the image lets taps through until it is fully shown.
eng::TweenPtr DoShowCg(eng::Image* image, float time, eng::Ease ease, bool showNow) {
  if (!image) return nullptr;
  image->gameObject()->SetActive(true);
  image->color.a = 0;
  image->raycastTarget = false;
  eng::Ref<eng::Image> ref(image);
  auto t = WithEase(eng::Tweens::Fade(static_cast<eng::Graphic*>(image), 1.0f, showNow ? 0.0f : time), ease);
  t->OnComplete([ref] {
    if (auto* i = ref.get()) i->raycastTarget = true;
  });
  return t;
}

// raycastTarget stays off after the hide; use DoShowCg to bring the image back, since it restores
// both the alpha and the raycasts.
eng::TweenPtr DoHideCg(eng::Image* image, float time, eng::Ease ease, bool hideNow) {
  if (!image) return nullptr;
  image->raycastTarget = false;
  eng::Ref<eng::Image> ref(image);
  auto t = WithEase(eng::Tweens::Fade(static_cast<eng::Graphic*>(image), 0.0f, hideNow ? 0.0f : time), ease);
  t->OnComplete([ref] {
    if (auto* i = ref.get()) i->gameObject()->SetActive(false);
  });
  return t;
}

eng::TweenPtr DoShowSpr(eng::SpriteRenderer* r, float time, eng::Ease ease, bool showNow) {
  if (!r) return nullptr;
  r->gameObject()->SetActive(true);
  r->color.a = 0;
  r->SetEnabled(true);
  return WithEase(eng::Tweens::Fade(r, 1.0f, showNow ? 0.0f : time), ease);
}

// There is no completion step: the object stays active and its renderer enabled at alpha 0.
eng::TweenPtr DoHideSpr(eng::SpriteRenderer* r, float time, eng::Ease ease, bool hideNow) {
  if (!r) return nullptr;
  return WithEase(eng::Tweens::Fade(r, 0.0f, hideNow ? 0.0f : time), ease);
}

// Shrinks from double size to normal while fading in. The scale tween is not returned, so the
// caller gets a handle on the fade alone.
eng::TweenPtr DoJumpIn(eng::CanvasGroup* cg, float time, eng::Ease ease, bool showNow) {
  if (!cg) return nullptr;
  cg->gameObject()->SetActive(true);
  cg->transform()->SetLocalScale(2.0f);
  cg->alpha = 0;
  cg->interactable = false;
  cg->blocksRaycasts = true;
  WithEase(eng::Tweens::Scale(cg->transform(), 1.0f, time), ease);  // the flag does not shorten the scale
  eng::Ref<eng::CanvasGroup> ref(cg);
  auto fade = WithEase(eng::Tweens::Fade(cg, 1.0f, showNow ? 0.0f : time), ease);
  fade->OnComplete([ref] {
    if (auto* g = ref.get()) g->interactable = true;
  });
  return fade;
}

// Gives angles above 300 their negative form: 330 becomes -30, while 300 stays 300.
float ClampAngle(float angle) { return angle > 300 ? angle - 360 : angle; }
float ClampAngle1(float angle) { return ClampAngle(angle); }

// Compares in the 0 to 360 form and expects a negative from. With -30 to 45, an angle of -50
// becomes 310 and is raised to 330, which is -30 as a positive angle; 60 is cut to 45.
float ClampAngle(float angle, float from, float to) {
  float a = angle < 0 ? angle + 360 : angle;
  return a > 180 ? std::max(a, from + 360) : std::min(a, to);
}

// val counts from the lower end of the range, not from zero: with the default range, 190 gives 10,
// and 370 wraps to 10 and gives -170. The range ends must differ, as their distance is the
// divisor.
float ModularClamp(float val, float min, float max, float rangemin, float rangemax) {
  float r = std::fabs(rangemax - rangemin);
  float v = std::fmod(val, r);
  if (v < 0) v += r;
  float result = std::min(rangemin, rangemax) + v;
  return eng::Mathf::Clamp(result, min, max);
}

eng::Vec3 GetMousePos() {
  auto* camera = eng::Camera::main();
  if (!camera) return {};
  eng::Vec3 p = camera->ScreenToWorldPoint(eng::Input::pointerPosition());
  p.z = 0;
  return p;
}

// Wraps into x_min up to but not including x_max, which must be larger. The second + w is there
// because % keeps a negative sign: for 0 to 5 and x = -1, -1 % 5 is -1, and adding 5 gives 4.
int WrapInt(int x_min, int x_max, int x) {
  int w = x_max - x_min;
  return ((x - x_min) % w + w) % w + x_min;
}

}  // namespace ExtensionMethods

namespace WaitCache {
namespace {
// Held by pointer so that references handed out by Get stay valid when the vector grows.
std::vector<std::unique_ptr<eng::WaitSeconds>>& Cache() {
  static std::vector<std::unique_ptr<eng::WaitSeconds>> cache;
  return cache;
}
}  // namespace
// Entries are never dropped and the search is linear, which suits a few fixed durations; computed
// ones would each add an entry.
const eng::WaitSeconds& Get(float seconds) {
  for (auto& w : Cache())
    if (w->seconds == seconds) return *w;
  Cache().push_back(std::make_unique<eng::WaitSeconds>(seconds));
  return *Cache().back();
}
const eng::WaitForEndOfFrame& EndOfFrame() {
  static const eng::WaitForEndOfFrame wait;
  return wait;
}
const eng::WaitSeconds& OneSecond() {
  static const eng::WaitSeconds wait(1.0f);
  return wait;
}
size_t CachedCount() { return Cache().size(); }
}  // namespace WaitCache

namespace StringMethod {
// The lazy pattern stops at the first closing parenthesis, so nesting is not followed: a((b)c)
// gives b.
std::string GetStringInChar(const std::string& input) {
  static const std::regex pattern(R"(\(.*?\))");
  std::string out;
  for (auto it = std::sregex_iterator(input.begin(), input.end(), pattern); it != std::sregex_iterator();
       ++it) {
    for (char c : it->str())
      if (c != '(' && c != ')') out += c;
  }
  return out;
}
}  // namespace StringMethod

void RepeatingTweenBehaviour::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.Read(f, "_start", _start);
  reader.Read(f, "_end", _end);
  reader.Read(f, "_timeBreak", _timeBreak);
  reader.Read(f, "_time", _time);
  std::string ease;
  if (reader.Read(f, "_ease", ease)) {
    eng::Ease e = EaseFromName(ease);
    // An unknown name leaves _ease at its earlier value.
    if (e == eng::Ease::Unset)
      eng::Log::Warning("RepeatingTweenBehaviour: unknown ease '" + ease + "'; Linear is used");
    else
      _ease = e;
  }
}

void RepeatingTweenBehaviour::Start() {
  if (_timeBreak <= 0) {
    eng::Log::Warning("RepeatingTweenBehaviour: _timeBreak must be above 0; the tween runs once");
    TweenTo();
    return;
  }
  InvokeRepeating(
      "TweenTo", [this] { TweenTo(); }, 0.0f, _timeBreak);
}

// The old tween is killed first so that two never feed Change at once. With _time 6 and _timeBreak
// 4, each sweep is cut off after 4 seconds, before it reaches _end.
void RepeatingTweenBehaviour::TweenTo() {
  if (_t) _t->Kill(false);
  // Change is virtual, so the base-class member pointer still calls the subclass override.
  _t = ExtensionMethods::TweenTo(_start, _end, _time, _ease,
                                 eng::Bind(this, &RepeatingTweenBehaviour::Change));
  if (_t) _t->SetTarget(this);  // dies with this component
}

void RepeatingTweenBehaviour::OnDestroy() {
  if (_t) _t->Kill(false);
  _t.reset();
}

void MaterialPropertyTweener::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  RepeatingTweenBehaviour::Deserialize(f, reader);
  // An array replaces the current names and entries that are not strings are skipped; without an
  // array the current names stay.
  if (f.contains("_nameProperty") && f["_nameProperty"].is_array()) {
    _nameProperty.clear();
    for (auto& n : f["_nameProperty"])
      if (n.is_string()) _nameProperty.push_back(n.get<std::string>());
  }
}

// An Image is preferred over a SpriteRenderer. With neither, _material stays null and Change
// returns early on each tween step.
void MaterialPropertyTweener::Awake() {
  const eng::Object* graphic = GetComponent<eng::Image>();
  if (!graphic) graphic = GetComponent<eng::SpriteRenderer>();
  if (!graphic) {
    eng::Log::Error("MaterialPropertyTweener requires an Image or a SpriteRenderer component on " +
                    gameObject()->name);
    return;
  }
  _material = std::make_shared<Material>(*Materials::Of(graphic));
  Materials::Set(graphic, _material);
}

void MaterialPropertyTweener::Change(float va) {
  if (!_material) return;
  for (const auto& name : _nameProperty) _material->SetFloat(name, va);
}

void UIButtonShineEffectUpdate::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  MaterialPropertyTweener::Deserialize(f, reader);
  // Runs after the base class has read the list, so that one left empty gets its default.
  OnValidate();
}

void UIButtonShineEffectUpdate::Awake() {
  OnValidate();  // also for a component added from code, which no template validated
  MaterialPropertyTweener::Awake();
}

void UIButtonShineEffectUpdate::OnValidate() {
  if (_nameProperty.empty()) _nameProperty = {"_ShineLocation"};
}

void ScrollTextureUI::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.Read(f, "speed", speed);
}

// Works on a copy, because scrolling a shared material would move other images too. Without an
// Image, material stays null and Update does nothing.
void ScrollTextureUI::Start() {
  _image.Reset(GetComponent<eng::Image>());
  if (auto* image = _image.get()) {
    material = std::make_shared<Material>(*Materials::Of(image));
    Materials::Set(image, material);
  }
}

void ScrollTextureUI::Update() {
  // Speed is in offset units per second: at 0.5, a frame of 0.1 seconds adds 0.05.
  if (material) material->mainTextureOffset += speed * eng::Time::deltaTime();
}

}  // namespace plv
