// The scroll view.
#include "platform/ui.h"

namespace eng {

Vec2 ScrollRect::normalizedPosition() const { return {}; }
void ScrollRect::SetNormalizedPosition(Vec2) {}
void ScrollRect::SetHorizontalNormalizedPosition(float) {}
void ScrollRect::OnBeginDrag(PointerEventData&) {}
void ScrollRect::OnDrag(PointerEventData&) {}
void ScrollRect::OnEndDrag(PointerEventData&) {}
void ScrollRect::Deserialize(const Json&, TemplateReader&) {}
void ScrollRect::LateUpdate() {}
void ScrollRect::OnDisable() {}
REGISTER_COMPONENT(ScrollRect);

}  // namespace eng
