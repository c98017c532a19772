/*
 * Registers the rectangular mask as a component and fills its fields from a template; it does no
 * clipping itself, only holds the values that describe the mask.
 */
#include "platform/rect_mask.h"

#include "platform/render_internal.h"
#include "platform/template.h"

namespace eng {

using namespace detail;

REGISTER_COMPONENT(RectMask);

void RectMask::Deserialize(const Json& f, TemplateReader& reader) {
  Component::Deserialize(f, reader);
  reader.Read(f, "size", size);
  reader.Read(f, "offset", offset);
  reader.Read(f, "maskGroup", maskGroup);
  ReadLayer(f, reader, sortingLayerName);
  reader.Read(f, "backSortingOrder", backSortingOrder);
  reader.Read(f, "frontSortingOrder", frontSortingOrder);
}

}  // namespace eng
