// Stub: linear until the full ease family lands.
#include "platform/tween.h"

namespace eng {

float Evaluate(Ease, float t, float) { return t; }

}  // namespace eng
