// Canvases, canvas groups and the shared graphic base.
#include "platform/ui.h"

namespace eng {

bool Canvas::isRootCanvas() const { return true; }
float Canvas::scaleFactor() const { return 1; }
Canvas* Canvas::rootCanvas() const { return const_cast<Canvas*>(this); }
Vec2 Canvas::ScreenToCanvas(Vec2 screen) const { return screen; }
Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint; }
void Canvas::Deserialize(const Json&, TemplateReader&) {}
void CanvasGroup::Deserialize(const Json&, TemplateReader&) {}
RectTransform* Graphic::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }
float Graphic::EffectiveAlpha() const { return color.a; }
void Graphic::Deserialize(const Json&, TemplateReader&) {}
void RectMask2D::Deserialize(const Json&, TemplateReader&) {}

REGISTER_COMPONENT(Canvas);
REGISTER_COMPONENT(CanvasGroup);
REGISTER_COMPONENT(RectMask2D);

}  // namespace eng
