// The event system and buttons.
#include "platform/ui.h"

namespace eng {

ClickEvent::Token ClickEvent::AddListener(std::function<void()> listener) {
  listeners.emplace_back(next, std::move(listener));
  return next++;
}
void ClickEvent::RemoveListener(Token token) {
  std::erase_if(listeners, [token](auto& l) { return l.first == token; });
}
void ClickEvent::RemoveAllListeners() { listeners.clear(); }
void ClickEvent::Invoke() {
  auto copy = listeners;
  for (auto& l : copy) l.second();
}

bool Button::IsInteractable() const { return interactable; }
void Button::OnPointerDown(PointerEventData&) {}
void Button::OnPointerUp(PointerEventData&) {}
void Button::OnPointerClick(PointerEventData&) {}
void Button::Deserialize(const Json&, TemplateReader&) {}
void Button::LateUpdate() {}
REGISTER_COMPONENT(Button);

namespace EventSystem {
GameObject* RaycastUI(Vec2) { return nullptr; }
bool IsPointerOverUI(Vec2) { return false; }
float DragThreshold() { return 10; }
void SetDragThreshold(float) {}
void SetEnabled(bool) {}
bool Enabled() { return true; }
void Process() {}
}  // namespace EventSystem

}  // namespace eng
