// Layout groups and the content-size fitter.
#include "platform/ui.h"

namespace eng {

void LayoutGroup::Deserialize(const Json&, TemplateReader&) {}
void HorizontalLayoutGroup::LayoutNow() {}
void HorizontalLayoutGroup::Deserialize(const Json&, TemplateReader&) {}
void GridLayoutGroup::LayoutNow() {}
void GridLayoutGroup::Deserialize(const Json&, TemplateReader&) {}
void ContentSizeFitter::FitNow() {}
void ContentSizeFitter::Deserialize(const Json&, TemplateReader&) {}
REGISTER_COMPONENT(HorizontalLayoutGroup);
REGISTER_COMPONENT(GridLayoutGroup);
REGISTER_COMPONENT(ContentSizeFitter);

}  // namespace eng
