// The event system (hit testing, press, click and drag) and buttons.
#include <algorithm>
#include <map>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace eng {

// ---- click listeners ----

ClickEvent::Token ClickEvent::AddListener(std::function<void()> listener) {
  listeners.emplace_back(next, std::move(listener));
  // Tokens count up from 1 and the counter survives RemoveAllListeners, so an old token cannot
  // remove a listener added later.
  return next++;
}
void ClickEvent::RemoveListener(Token token) {
  std::erase_if(listeners, [token](auto& l) { return l.first == token; });
}
void ClickEvent::RemoveAllListeners() { listeners.clear(); }
// Listeners run in the order they were added. One added during the call waits for the next Invoke,
// and one removed during it still runs this time.
void ClickEvent::Invoke() {
  // A listener may add or remove listeners (pop-ups replace their buttons' actions).
  auto copy = listeners;
  for (auto& l : copy)
    if (l.second) l.second();
}

// ---- buttons ----

bool Button::IsInteractable() const { return interactable && ui::GroupsAbove(gameObject()).interactable; }

void Button::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed = true;
}

// There is no interactable check here: a button disabled while held must still drop its pressed
// state.
void Button::OnPointerUp(PointerEventData&) { pressed = false; }

// Checked again at the click, because the button or a group above it may have been switched off
// since the press.
void Button::OnPointerClick(PointerEventData&) {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

// The look is worked out afresh from the current state on each call, so changes to the button's
// flag or a canvas group above need no notification.
void Button::LateUpdate() {
  Graphic* target = targetGraphic.get();
  if (!target) target = GetComponent<Image>();
  if (!target) return;
  bool usable = IsInteractable();
  switch (transition) {
    case Transition::None: break;
    case Transition::ColorTint:
      target->tint = !usable ? disabledColor : pressed ? pressedColor : normalColor;
      break;
    case Transition::SpriteSwap: {
      auto* image = dynamic_cast<Image*>(target);
      if (!image) break;
      // True while the image shows one of the button's own swap sprites. With normal A and pressed
      // B, a held button shows B, normalSprite stays A, and release brings A back. If a screen
      // sets C instead, C becomes the new normal.
      bool swapped = normalSprite && image->sprite != normalSprite &&
                     (image->sprite == pressedSprite || image->sprite == disabledSprite);
      if (!swapped) normalSprite = image->sprite;  // the screen may have changed it meanwhile
      SpritePtr want = normalSprite;
      if (!usable && disabledSprite)
        want = disabledSprite;
      else if (usable && pressed && pressedSprite)
        want = pressedSprite;
      image->sprite = want;
      break;
    }
  }
}

void Button::Deserialize(const Json& fields, TemplateReader& reader) {
  static const char* const transitions[] = {"None", "ColorTint", "SpriteSwap"};
  reader.Read(fields, "interactable", interactable);
  ui::ReadEnum(reader, fields, "transition", transitions, transition);
  reader.Read(fields, "normalColor", normalColor);
  reader.Read(fields, "pressedColor", pressedColor);
  reader.Read(fields, "disabledColor", disabledColor);
  reader.Read(fields, "pressedSprite", pressedSprite);
  reader.Read(fields, "disabledSprite", disabledSprite);
  if (fields.contains("targetGraphic") && !fields["targetGraphic"].is_null()) {
    // The deferred call writes through this address, so the button must still exist when it runs.
    // The reference may resolve to a graphic or to an object carrying one; anything else returns
    // false.
    Ref<Graphic>* target = &targetGraphic;
    reader.Defer(fields["targetGraphic"], [target](Object* o) {
      Graphic* g = dynamic_cast<Graphic*>(o);
      if (!g)
        if (auto* go = dynamic_cast<GameObject*>(o)) g = go->GetComponent<Graphic>();
      if (!g) return false;
      target->Reset(g);
      return true;
    });
  }
}

REGISTER_COMPONENT(Button);

// ---- the event system ----

namespace EventSystem {

namespace {

struct Pointer {
  PointerEventData data;
  // Kept apart from pointerPress, since the object taking the press may differ from the one taking
  // the click.
  Ref<GameObject> clickTarget;  // the click handler under the press
};

struct State {
  bool enabled = true;
  float threshold = -1;  // < 0: from the screen height
  // Keyed by finger id; an entry lasts from the touch's beginning until it ends, is cancelled or
  // goes missing.
  std::map<int, Pointer> pointers;
};

State& S() {
  static State s;
  return s;
}

// Every enabled handler component of the object gets the event, as screens expect when a
// strip and its scroll view sit on one object.
template <class I, class F>
void Send(GameObject* object, F&& call) {
  if (!object || object->IsDestroyed()) return;
  // The targets are gathered before any call, because a handler may change the object's
  // components. The second check skips those an earlier handler has turned off.
  std::vector<Component*> targets;
  for (auto& c : object->Components())
    if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.push_back(c.get());
  for (Component* c : targets)
    if (!c->IsDestroyed() && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
}

// Ends a press without a click. Clearing the dragging flag keeps a later call from sending a
// second end of drag.
void Cancel(Pointer& p, bool sendUp) {
  PointerEventData& e = p.data;
  if (sendUp) Send<IPointerUpHandler>(e.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  if (e.dragging) Send<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  e.dragging = false;
}

void Began(const Touch& t) {
  Pointer& p = S().pointers[t.fingerId];
  p = Pointer{};
  PointerEventData& e = p.data;
  e.pointerId = t.fingerId;
  e.position = e.pressPosition = t.position;
  GameObject* hit = RaycastUI(t.position);
  GameObject* down = ui::NearestHandler<IPointerDownHandler>(hit);
  GameObject* click = ui::NearestHandler<IPointerClickHandler>(hit);
  // Falls back to the click handler, so an object that handles clicks and releases but not presses
  // still gets its release.
  e.pointerPress.Reset(down ? down : click);
  e.pointerDrag.Reset(ui::NearestHandler<IDragHandler>(hit));
  p.clickTarget.Reset(click);
  Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void Moved(Pointer& p, const Touch& t) {
  PointerEventData& e = p.data;
  // The delta needs the old position, so it is taken before the position is overwritten.
  e.delta = t.position - e.position;
  e.position = t.position;
  GameObject* drag = e.pointerDrag.get();
  if (!drag) return;
  // Measured from the press point, not per frame, so slow movement adds up: at a threshold of 10,
  // steps of 4 pixels in one direction start the drag on the third (12). With no drag target this
  // is never reached, and movement alone does not rule out a click.
  if (!e.dragging && Vec2::Distance(e.position, e.pressPosition) >= DragThreshold()) {
    e.dragging = true;
    e.eligibleForClick = false;
    // A drag that starts on a button inside a scroll view releases the button.
    if (e.pointerPress.get() && e.pointerPress.get() != drag) {
      Send<IPointerUpHandler>(e.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      // Forgotten here so that Ended does not send the release a second time.
      e.pointerPress.Reset();
    }
    Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
  }
  if (e.dragging && (e.delta.x != 0 || e.delta.y != 0))
    Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

// The order is last drag movement, release, click, end of drag. A button has therefore left its
// pressed state before its click listeners run.
void Ended(Pointer& p, const Touch& t) {
  PointerEventData& e = p.data;
  e.delta = t.position - e.position;
  e.position = t.position;
  if (e.dragging && (e.delta.x != 0 || e.delta.y != 0))
    Send<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
  Send<IPointerUpHandler>(e.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  GameObject* click = p.clickTarget.get();
  // The release must resolve to the same click handler as the press; the graphic hit may differ,
  // such as a button's caption instead of its background.
  if (click && e.eligibleForClick && ui::NearestHandler<IPointerClickHandler>(RaycastUI(t.position)) == click)
    Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  // The release has already gone out, so only the end of drag is left to send.
  Cancel(p, false);
}

bool Hits(const ui::Entry& e, Vec2 screen) {
  Graphic* g = e.graphic;
  if (!g->raycastTarget || !e.blocksRaycasts || g->IsDestroyed() || !g->isActiveAndEnabled()) return false;
  if (e.clipped && !e.clip.Contains(screen)) return false;
  return g->HitTest(screen);
}

}  // namespace

// Returns the graphic's own object even if it handles no events, so a plain raycast-target image
// shields what lies beneath it.
GameObject* RaycastUI(Vec2 screen) {
  ui::EnsureRegistered();
  std::vector<ui::Batch> batches = ui::CollectBatches();
  // Topmost first: the last batch drawn, and in it the last graphic drawn.
  for (auto b = batches.rbegin(); b != batches.rend(); ++b)
    for (auto e = b->entries.rbegin(); e != b->entries.rend(); ++e)
      if (Hits(*e, screen)) return e->graphic->gameObject();
  return nullptr;
}

bool IsPointerOverUI(Vec2 screen) { return RaycastUI(screen) != nullptr; }

float DragThreshold() {
  if (S().threshold >= 0) return S().threshold;
  // 10 pixels on a 1920-pixel-tall phone; a smaller window gets a smaller threshold, but
  // never so small that a steady finger starts a drag.
  float h = Engine::ScreenSize().y;
  // A height of 2400 gives 12.5, 960 and below give 5, and an unknown height counts as 1920.
  return std::max(5.f, 10.f * (h > 0 ? h : 1920.f) / 1920.f);
}

// A negative value returns to the screen-based threshold; 0 starts a drag at the first update
// after the press.
void SetDragThreshold(float pixels) { S().threshold = pixels; }

void SetEnabled(bool enabled) {
  ui::EnsureRegistered();
  if (!enabled)
    for (auto& kv : S().pointers) Cancel(kv.second, true);
  // A finger still down when input is enabled again has no entry, so it is ignored until it
  // touches anew.
  if (!enabled) S().pointers.clear();
  S().enabled = enabled;
}

bool Enabled() { return S().enabled; }

void Process() {
  State& s = S();
  if (!s.enabled) return;
  for (const Touch& t : Input::Touches()) {
    auto it = s.pointers.find(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        // A finger id that begins again while still tracked has its old press closed first, or
        // that button would stay pressed.
        if (it != s.pointers.end()) Cancel(it->second, true);
        Began(t);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // A stationary finger has zero delta and so sends no drag event.
        if (it != s.pointers.end()) Moved(it->second, t);
        break;
      case TouchPhase::Ended:
        if (it != s.pointers.end()) {
          Ended(it->second, t);
          s.pointers.erase(it);
        }
        break;
      case TouchPhase::Canceled:
        if (it != s.pointers.end()) {
          Cancel(it->second, true);
          s.pointers.erase(it);
        }
        break;
    }
  }
  // Fingers the input no longer reports (a reset between scenes) end without a click.
  for (auto it = s.pointers.begin(); it != s.pointers.end();) {
    bool present = false;
    for (const Touch& t : Input::Touches()) present = present || t.fingerId == it->first;
    if (!present) {
      Cancel(it->second, true);
      it = s.pointers.erase(it);
    } else
      ++it;
  }
}

}  // namespace EventSystem

}  // namespace eng
