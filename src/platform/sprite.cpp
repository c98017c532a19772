// Pictures by resource path: decoded once to RGBA and shared; sprites over them, cached too, so
// a level with a hundred pieces on one sheet holds one texture.
#include "platform/sprite.h"

#include <SDL.h>

#include <map>
#include <mutex>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/template.h"

namespace eng {

namespace {
struct SpriteCache {
  std::mutex mutex;  // the asset store loads pictures on its worker thread
  std::map<std::string, std::shared_ptr<Texture>> textures;  // by resource path
  std::map<std::string, SpritePtr> sprites;                  // by path or by field text
};
SpriteCache& Cache() {
  static SpriteCache cache;
  return cache;
}

std::shared_ptr<Texture> LoadTexture(const std::string& path, std::string& error) {
  {
    std::lock_guard lock(Cache().mutex);
    auto it = Cache().textures.find(path);
    if (it != Cache().textures.end()) return it->second;
  }
  std::string file = Resources::Resolve(path);
  if (file.empty()) {
    error = "no picture " + path;
    return nullptr;
  }
  // Decoding happens outside the lock; two threads asking at once both decode, one wins.
  auto texture = Texture::LoadFile(file);
  if (!texture) {
    error = "cannot read picture " + path;
    return nullptr;
  }
  texture->path = path;
  std::lock_guard lock(Cache().mutex);
  auto [it, inserted] = Cache().textures.emplace(path, texture);
  return it->second;
}

bool ReadNumbers(const Json& j, const char* key, float* out, size_t count, std::string& error) {
  if (!j.contains(key)) return true;
  const Json& v = j[key];
  if (!v.is_array() || v.size() != count) {
    error = std::string("sprite ") + key + " must be a list of " + std::to_string(count) + " numbers";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    if (!v[i].is_number()) {
      error = std::string("sprite ") + key + " must hold numbers";
      return false;
    }
    out[i] = v[i].get<float>();
  }
  return true;
}
}  // namespace

namespace Resources {

std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
  {
    std::lock_guard lock(Cache().mutex);
    auto it = Cache().sprites.find(path);
    if (it != Cache().sprites.end()) return it->second;
  }
  std::string error;
  auto texture = LoadTexture(path, error);
  if (!texture) {
    Log::Error("sprite: " + error);
    return nullptr;
  }
  auto sprite = Sprite::FromTexture(texture);
  sprite->name = path;
  std::lock_guard lock(Cache().mutex);
  auto [it, inserted] = Cache().sprites.emplace(path, sprite);
  return it->second;
}

void ClearSpriteCache() {
  std::lock_guard lock(Cache().mutex);
  Cache().sprites.clear();
  Cache().textures.clear();
}

// Resources::ClearCache empties this cache too.
static const bool g_clearerAdded = [] {
  AddCacheClearer(ClearSpriteCache);
  return true;
}();

}  // namespace Resources

std::shared_ptr<Sprite> Sprite::FromField(const Json& field, std::string& error) {
  if (field.is_string()) {
    auto sprite = Resources::LoadSprite(field.get<std::string>());
    if (!sprite) error = "cannot load sprite " + field.get<std::string>();
    return sprite;
  }
  if (!field.is_object() || !field.contains("path") || !field["path"].is_string()) {
    error = "a sprite is a path or an object with a \"path\"";
    return nullptr;
  }
  std::string path = field["path"].get<std::string>();
  if (field.size() == 1) return FromField(field["path"], error);
  std::string key = field.dump();
  {
    std::lock_guard lock(Cache().mutex);
    auto it = Cache().sprites.find(key);
    if (it != Cache().sprites.end()) return it->second;
  }
  auto texture = LoadTexture(path, error);
  if (!texture) return nullptr;
  float rect[4] = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  float pivot[2] = {0.5f, 0.5f};
  float border[4] = {0, 0, 0, 0};
  float ppu = 100;
  if (!ReadNumbers(field, "rect", rect, 4, error) || !ReadNumbers(field, "pivot", pivot, 2, error) ||
      !ReadNumbers(field, "border", border, 4, error))
    return nullptr;
  if (field.contains("ppu")) {
    if (!field["ppu"].is_number() || field["ppu"].get<float>() <= 0) {
      error = "sprite ppu must be a positive number";
      return nullptr;
    }
    ppu = field["ppu"].get<float>();
  }
  if (rect[2] <= 0 || rect[3] <= 0 || rect[0] < 0 || rect[1] < 0 || rect[0] + rect[2] > texture->width ||
      rect[1] + rect[3] > texture->height) {
    error = "sprite rect lies outside the " + std::to_string(texture->width) + "x" +
            std::to_string(texture->height) + " picture " + path;
    return nullptr;
  }
  for (float b : border)
    if (b < 0) {
      error = "sprite border must not be negative";
      return nullptr;
    }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  sprite->rect = {rect[0], rect[1], rect[2], rect[3]};
  sprite->pivot = {pivot[0], pivot[1]};
  sprite->pixelsPerUnit = ppu;
  for (int i = 0; i < 4; ++i) sprite->border[i] = border[i];
  sprite->name = path;
  std::lock_guard lock(Cache().mutex);
  auto [it, inserted] = Cache().sprites.emplace(key, sprite);
  return it->second;
}

Rect Sprite::LocalBounds() const {
  Vec2 s = WorldSize();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float ppu) {
  auto s = std::make_shared<Sprite>();
  if (texture) s->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  s->name = texture ? texture->path : "";
  s->texture = std::move(texture);
  s->pixelsPerUnit = ppu > 0 ? ppu : 100.f;
  return s;
}

}  // namespace eng
