/*
 * Gives screen objects small behaviours that run from their own component callbacks: press
 * feedback, idle pulses, click sounds, layout fitting, timed hiding and turning. The button
 * classes share a base that finds the button, attaches the click listener while enabled and passes
 * presses on to hold and release hooks; their tweens are found again through ids built from the
 * object's instance id. The layout classes remember the sizes they last applied and lay out again
 * when these change. ObjectPool reuses hidden copies of templates, which DisableMe can return to
 * it after a delay.
 */
#include "screens/ui_components.h"

#include <map>

#include "core/helper.h"
#include "core/music_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace plv {

// UIBaseButton is not in this list: its Action is pure virtual, so it cannot be created on its
// own.
REGISTER_COMPONENT(UIButtonScalable);
REGISTER_COMPONENT(UIButtonScaleUp);
REGISTER_COMPONENT(UIButtonScalableLoop);
REGISTER_COMPONENT(UIButtonAudioClick);
REGISTER_COMPONENT(SafeAreaTop);
REGISTER_COMPONENT(PortraitColumn);
REGISTER_COMPONENT(DisableMe);
REGISTER_COMPONENT(SelfDefine);
REGISTER_COMPONENT(MatchWidth);
REGISTER_COMPONENT(RotateObject);

// ---- UIBaseButton ----

void UIBaseButton::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "button", button);
}

// Awake runs this, so the button is known before OnEnable attaches to it. A reference read from
// the template is kept.
void UIBaseButton::OnValidate() {
  if (!button) button.Reset(GetComponent<eng::Button>());
}

// The id belongs to the object, not the component, so two feedback components on one object share
// it and can stop each other's tweens.
std::string UIBaseButton::FeedbackId() const {
  return "button-feedback-" + std::to_string(gameObject()->InstanceId());
}

void UIBaseButton::OnEnable() {
  if (auto* b = button.get()) {
    listener = b->onClick.AddListener(eng::Bind(this, &UIBaseButton::Action));
    // Remembers which button got the listener, so OnDisable removes it from that one even if the
    // button field has been changed in between.
    listenedButton = button;
  }
}

void UIBaseButton::OnDisable() {
  if (auto* b = listenedButton.get()) b->onClick.RemoveListener(listener);
  listenedButton.Reset();
  listener = 0;
}

// A button that is not interactable gives no press feedback; the check is made at the moment of
// the press.
void UIBaseButton::OnPointerDown(eng::PointerEventData&) {
  if (auto* b = button.get(); b && b->IsInteractable()) OnHoldEvent();
}

void UIBaseButton::OnPointerUp(eng::PointerEventData&) {
  if (auto* b = button.get(); b && b->IsInteractable()) OnReleaseEvent();
}

void UIBaseButton::Update() { OnUpdate(eng::Time::deltaTime()); }

// ---- UIButtonScalable ----

void UIButtonScalable::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  UIBaseButton::Deserialize(f, reader);
  reader.Read(f, "scaleHold", scaleHold);
  reader.Read(f, "scaleRelease", scaleRelease);
  reader.Read(f, "isOverrideButton", isOverrideButton);
  reader.Read(f, "isIdle", isIdle);
  reader.Read(f, "idleLoopScale", idleLoopScale);
  reader.Read(f, "idleLoopTime", idleLoopTime);
}

void UIButtonScalable::OnValidate() {
  // With isOverrideButton set, the button on this object is not picked up, so the template has to
  // name one. Without it the feedback methods return early.
  if (!isOverrideButton) UIBaseButton::OnValidate();
}

void UIButtonScalable::OnEnable() {
  UIBaseButton::OnEnable();
  if (isIdle) ScalableLoop();
}

void UIButtonScalable::OnHoldEvent() {
  auto* b = button.get();
  if (!b) return;
  // Both the press and the idle tween are stopped first, since they drive the same scale and would
  // work against the new one.
  eng::Tweens::Kill(FeedbackId());
  eng::Tweens::Kill(FeedbackId() + "-idle");
  eng::Tweens::Scale(b->transform(), scaleHold, 0.1f)->SetUpdate(true)->SetId(FeedbackId());
}

void UIButtonScalable::OnReleaseEvent() {
  auto* b = button.get();
  if (!b) return;
  auto seq = eng::Tweens::Sequence();
  // With the defaults, a button held at 0.9 swells to 1.2 and settles at 1, in 0.1 per step. The
  // idle pulse resumes only after that; ScalableLoop returns at once when isIdle is off.
  seq->Append(eng::Tweens::Scale(b->transform(), scaleRelease, 0.1f))
      ->Append(eng::Tweens::Scale(b->transform(), 1.f, 0.1f))
      ->AppendCallback(eng::Bind(this, &UIButtonScalable::ScalableLoop));
  seq->SetUpdate(true)->SetId(FeedbackId())->SetTarget(b->transform());
}

void UIButtonScalable::ScalableLoop() {
  if (!isIdle) return;
  auto* b = button.get();
  if (!b) return;
  // A loop already pulsing is replaced, not joined: openings must not pile loops up.
  eng::Tweens::Kill(FeedbackId() + "-idle");
  // A killed loop leaves the scale wherever it was. The yoyo swings between its starting scale and
  // the target, so it has to start from 1.
  b->transform()->SetLocalScale(1.f);
  eng::Tweens::Scale(b->transform(), idleLoopScale, idleLoopTime)
      ->SetLoops(-1, eng::LoopType::Yoyo)
      ->SetId(FeedbackId() + "-idle");
}

// ---- UIButtonScaleUp ----

void UIButtonScaleUp::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  UIBaseButton::Deserialize(f, reader);
  reader.Read(f, "isOverrideButton", isOverrideButton);
  reader.Read(f, "_isIdle", _isIdle);
}

void UIButtonScaleUp::OnValidate() {
  if (!isOverrideButton) UIBaseButton::OnValidate();
}

void UIButtonScaleUp::OnEnable() {
  UIBaseButton::OnEnable();
  if (_isIdle) ScalableLoop();
}

// The whole pop, up to 1.2 and back to 1, plays on the press, so this class needs no release step.
// The idle pulse is stopped first and restarted by the closing callback.
void UIButtonScaleUp::OnHoldEvent() {
  auto* b = button.get();
  if (!b) return;
  eng::Tweens::Kill(FeedbackId());
  eng::Tweens::Kill(FeedbackId() + "-idle");
  auto seq = eng::Tweens::Sequence();
  seq->Append(eng::Tweens::Scale(b->transform(), 1.2f, 0.05f))
      ->Append(eng::Tweens::Scale(b->transform(), 1.f, 0.1f))
      ->AppendCallback(eng::Bind(this, &UIButtonScaleUp::ScalableLoop));
  seq->SetId(FeedbackId())->SetTarget(b->transform());
}

void UIButtonScaleUp::ScalableLoop() {
  if (!_isIdle) return;
  auto* b = button.get();
  if (!b) return;
  eng::Tweens::Kill(FeedbackId() + "-idle");
  b->transform()->SetLocalScale(1.f);
  eng::Tweens::Scale(b->transform(), 1.1f, 0.2f)
      ->SetLoops(-1, eng::LoopType::Yoyo)
      ->SetId(FeedbackId() + "-idle");
}

// ---- UIButtonScalableLoop ----

void UIButtonScalableLoop::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.Read(f, "scaleAmount", scaleAmount);
  reader.Read(f, "duration", duration);
}

// Runs without end and carries no id, so the kills by feedback id in the button classes do not
// reach it.
void UIButtonScalableLoop::StartScaleAnimation() {
  eng::Tweens::Scale(transform(), scaleAmount, duration)
      ->SetEase(eng::Ease::InOutQuad)
      ->SetLoops(-1, eng::LoopType::Yoyo);
}

// ---- UIButtonAudioClick ----

void UIButtonAudioClick::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  // Starts from the present value, so a missing, empty or unlisted name keeps the default type.
  int type = static_cast<int>(_audioClickType);
  std::string name;
  if (reader.Read(f, "_audioClickType", name) && !name.empty()) {
    static const std::map<std::string, int> names{{"click1", 0}, {"click2", 1}, {"normal", 2}, {"hard", 3}};
    auto it = names.find(name);
    if (it != names.end()) type = it->second;
  }
  _audioClickType = static_cast<AudioClickType>(type);
  reader.ReadRef(f, "_button", _button);
}

void UIButtonAudioClick::Awake() {
  if (!_button) _button.Reset(GetComponent<eng::Button>());
  // Only click1 attaches a sound here. The type is checked once, so changing it after Awake has no
  // effect.
  if (_audioClickType != AudioClickType::click1) return;
  if (auto* b = _button.get())
    b->onClick.AddListener([] {
      if (auto* m = MusicManager::Current()) m->PlayClickSound();
    });
}

// ---- SafeAreaTop ----

eng::RectTransform* SafeAreaTop::Panel() {
  if (!_rectTransform) _rectTransform.Reset(gameObject()->rectTransform());
  return _rectTransform.get();
}

// Scales the unsafe strip from screen pixels to panel units and returns it as a negative offset.
// For h 1920 on a 2400 pixel screen whose safe area ends at 2300, it is -1920 * 100 / 2400 = -80.
float SafeAreaTop::TopOffset(float h, float screenHeight, float safeTop) {
  if (screenHeight <= 0) return 0;
  return -h * (screenHeight - safeTop) / screenHeight;
}

void SafeAreaTop::Awake() { Apply(); }

void SafeAreaTop::Apply() {
  auto* panel = Panel();
  if (!panel) return;
  eng::Rect safe = eng::Engine::SafeArea();
  eng::Vec2 screen = eng::Engine::ScreenSize();
  float top = safe.y + safe.h;
  eng::Vec2 max = panel->offsetMax();
  // h is the panel's height without the inset of an earlier pass.
  float h = panel->rect().h - (appliedScreen.x > 0 ? max.y : 0);
  max.y = TopOffset(h, screen.y, top);
  panel->SetOffsets(panel->offsetMin(), max);
  appliedScreen = screen;
  appliedSafe = safe;
}

// Compares against the values stored by Apply, so an unchanged screen costs only the comparison
// each frame.
void SafeAreaTop::LateUpdate() {
  eng::Vec2 screen = eng::Engine::ScreenSize();
  eng::Rect safe = eng::Engine::SafeArea();
  if (screen.x != appliedScreen.x || screen.y != appliedScreen.y || !(safe == appliedSafe)) Apply();
}

// ---- PortraitColumn ----

float PortraitColumn::SideInset(eng::Vec2 parentSize, float maxAspect) {
  if (maxAspect <= 0 || parentSize.y <= 0) return 0;
  float widest = parentSize.y * maxAspect;
  return parentSize.x > widest ? (parentSize.x - widest) * 0.5f : 0;
}

void PortraitColumn::Apply() {
  auto* rt = gameObject()->rectTransform();
  auto* parent = rt && rt->parent() ? rt->parent()->gameObject()->rectTransform() : nullptr;
  if (!parent) return;
  // The root canvas is brought up to date first, because the parent's size is read right after and
  // could otherwise date from before a resize.
  if (auto* canvas = GetComponentInParent<eng::Canvas>())
    if (auto* root = canvas->rootCanvas()) root->UpdateRootRect();
  eng::Vec2 size{parent->rect().w, parent->rect().h};
  float inset = SideInset(size, maxAspect);
  eng::Vec2 min = rt->offsetMin(), max = rt->offsetMax();
  // The right offset is negative because it points inwards from the parent's right edge. The
  // vertical offsets are kept.
  min.x = inset;
  max.x = -inset;
  rt->SetOffsets(min, max);
  appliedParent = size;
}

void PortraitColumn::LateUpdate() {
  auto* rt = gameObject()->rectTransform();
  auto* parent = rt && rt->parent() ? rt->parent()->gameObject()->rectTransform() : nullptr;
  if (!parent) return;
  if (auto* canvas = GetComponentInParent<eng::Canvas>())
    if (auto* root = canvas->rootCanvas()) root->UpdateRootRect();
  if (parent->rect().w != appliedParent.x || parent->rect().h != appliedParent.y) Apply();
}

void PortraitColumn::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.Read(f, "maxAspect", maxAspect);
}

// ---- DisableMe ----

void DisableMe::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.Read(f, "isPool", isPool);
  reader.Read(f, "time", time);
}

// Each enabling starts a new countdown, so an object reused by ObjectPool hides itself again. The
// pool flag is read now, not when the time is up.
void DisableMe::OnEnable() {
  bool pool = isPool;
  // The routine belongs to this component, so it stops when the component is destroyed.
  StartRoutine(Helper::StartAction(eng::Bind(this,
                                             [pool](DisableMe& me) {
                                               if (pool)
                                                 ObjectPool::Despawn(me.gameObject());
                                               else
                                                 me.gameObject()->SetActive(false);
                                             }),
                                   time));
}

// ---- MatchWidth ----

void MatchWidth::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.Read(f, "sceneWidth", sceneWidth);
}

void MatchWidth::Init() {
  _camera.Reset(GetComponent<eng::Camera>());
  auto* camera = _camera.get();
  if (!camera) return;
  eng::Vec2 screen = eng::Engine::ScreenSize();
  if (screen.x <= 0) return;
  // The orthographic size is half the visible height. A scene width of 10 on a 1080 by 1920 screen
  // gives 10 / 1080 * 0.5 * 1920, about 8.89.
  camera->orthographicSize = sceneWidth / screen.x * 0.5f * screen.y;
  eng::Log::Info("desiredHalfHeight " + std::to_string(camera->orthographicSize));
}

// ---- RotateObject ----

void RotateObject::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.Read(f, "speed", speed);
}

void RotateObject::Update() {
  // The turn is a fixed step per Update with no delta time in it, so a paused game has to be
  // checked for explicitly.
  if (eng::Time::timeScale() == 0) return;
  transform()->SetLocalRotation(transform()->localRotation() + speed);
}

// ---- ObjectPool ----

namespace ObjectPool {
namespace {
struct PoolEntry {
  // Used only as an identity to match against; it is never dereferenced.
  const eng::Template* tmpl;
  eng::Ref<eng::GameObject> object;
};
std::vector<PoolEntry>& Entries() {
  // Allocated once and never freed, so the list stays valid for calls made during program
  // shutdown.
  static auto* entries = new std::vector<PoolEntry>();
  return *entries;
}
}  // namespace

eng::GameObject* Spawn(const eng::TemplatePtr& tmpl, eng::Transform* parent) {
  if (!tmpl) return nullptr;
  auto& entries = Entries();
  // Objects destroyed elsewhere are dropped first, so the loop below can use each pointer without
  // a null check.
  std::erase_if(entries, [](const PoolEntry& e) { return !e.object; });
  for (auto& e : entries) {
    eng::GameObject* o = e.object.get();
    // Being inactive is the only sign that a copy is free, so a pooled object hidden by other code
    // may be handed out again too.
    if (e.tmpl == tmpl.get() && !o->activeSelf()) {
      o->transform()->SetParent(parent, false);
      o->SetActive(true);
      return o;
    }
  }
  eng::GameObject* o = eng::Instantiate(tmpl, parent);
  if (!o) return nullptr;
  o->SetActive(true);
  entries.push_back({tmpl.get(), eng::Ref<eng::GameObject>(o)});
  return o;
}

void Despawn(eng::GameObject* object) {
  if (!object) return;
  if (!IsPooled(object)) {
    // Not one of ours: hiding keeps the caller's intent without destroying what it holds.
    object->SetActive(false);
    return;
  }
  // Hiding is all it takes to return the object: the entry stays in the list and Spawn finds it by
  // its inactive state.
  object->SetActive(false);
}

bool IsPooled(const eng::GameObject* object) {
  for (auto& e : Entries())
    if (e.object.get() == object) return true;
  return false;
}
}  // namespace ObjectPool

}  // namespace plv
