// Images: simple, sliced and filled sprites, or plain colour rectangles.
#include "platform/ui.h"

namespace eng {

void Image::SetNativeSize() {}
void Image::Deserialize(const Json&, TemplateReader&) {}
REGISTER_COMPONENT(Image);

}  // namespace eng
