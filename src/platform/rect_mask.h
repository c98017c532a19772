#pragma once
#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace eng {

using Json = nlohmann::json;  // as in template.h; object.h only forward-declares it

// A rectangular mask (world units, centred on its transform, scaled with it). Renderers of the
// same mask group whose sorting order lies in [backSortingOrder, frontSortingOrder] are clipped
// by it: kept inside (VisibleInsideMask) or outside (VisibleOutsideMask).
class RectMask : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset;  // centre offset in local units
  int maskGroup = 0;
  std::string sortingLayerName = "Default";
  int backSortingOrder = -32768;
  int frontSortingOrder = 32767;
  void Deserialize(const Json& fields, TemplateReader& reader) override;
};

}  // namespace eng
