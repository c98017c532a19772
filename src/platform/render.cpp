// Textures, sprites, sorting layers, renderers, masks, the camera and the frame's draw order.
#include "platform/render.h"

#include <SDL.h>

#include "platform/engine.h"

namespace eng {

Texture::~Texture() {
  if (surface) SDL_FreeSurface(surface);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string path) {
  auto t = std::make_shared<Texture>();
  t->surface = surface;
  t->path = std::move(path);
  if (surface) {
    t->width = surface->w;
    t->height = surface->h;
  }
  return t;
}

Rect Sprite::LocalBounds() const {
  Vec2 s = WorldSize();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float ppu) {
  auto s = std::make_shared<Sprite>();
  if (texture) s->rect = {0, 0, float(texture->width), float(texture->height)};
  s->name = texture ? texture->path : "";
  s->texture = std::move(texture);
  s->pixelsPerUnit = ppu;
  return s;
}

namespace SortingLayers {
void Define(const std::vector<std::string>&) {}
int IndexOf(const std::string&) { return 0; }
}  // namespace SortingLayers

Rect SpriteRenderer::bounds() const { return {}; }
void SpriteRenderer::Deserialize(const Json&, TemplateReader&) {}
void RectMask::Deserialize(const Json&, TemplateReader&) {}

Camera* Camera::main() { return nullptr; }
float Camera::aspect() const { return 1; }
Vec2 Camera::ViewSize() const { return {}; }
Vec3 Camera::ScreenToWorldPoint(Vec2) const { return {}; }
Vec2 Camera::WorldToScreenPoint(Vec3) const { return {}; }
Vec2 Camera::WorldToViewportPoint(Vec3) const { return {}; }
Vec3 Camera::ViewportToWorldPoint(Vec2) const { return {}; }
void Camera::Deserialize(const Json&, TemplateReader&) {}

namespace RenderSystem {
void RenderFrame(Renderer&) {}
void AddCollector(Collector) {}
void DrawSprite(Renderer&, const Sprite&, const Transform::Affine&, eng::Color, bool, bool, Vec2, const Rect*) {}
}  // namespace RenderSystem

}  // namespace eng
