// The vertical recycling list.
#include "platform/ui.h"

namespace eng {

void RecyclingList::ReloadData(float) {}
void RecyclingList::SetScrollOffset(float value) { offset = value; }
float RecyclingList::ContentHeight() const { return 0; }
std::vector<GameObject*> RecyclingList::VisibleCells() const { return {}; }
void RecyclingList::OnBeginDrag(PointerEventData&) {}
void RecyclingList::OnDrag(PointerEventData&) {}
void RecyclingList::OnEndDrag(PointerEventData&) {}
void RecyclingList::Deserialize(const Json&, TemplateReader&) {}
void RecyclingList::LateUpdate() {}
void RecyclingList::Refresh() {}
REGISTER_COMPONENT(RecyclingList);

}  // namespace eng
