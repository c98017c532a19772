// Texts.
#include "platform/ui.h"

namespace eng {

Vec2 Text::PreferredSize() const { return {}; }
void Text::Deserialize(const Json&, TemplateReader&) {}
REGISTER_COMPONENT(Text);

}  // namespace eng
