// Materials: reading them from templates and files, and the overlays their shaders draw.
#include "platform/material.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "platform/assets.h"
#include "platform/log.h"

namespace eng {

namespace {

// Guards FileCache. It is held for a lookup, a store or the clear, but not while a file is read
// and parsed.
std::mutex g_cacheMutex;
std::unordered_map<std::string, MaterialPtr>& FileCache() {
  static std::unordered_map<std::string, MaterialPtr> cache;
  return cache;
}

// Fills `out` field by field, so a failure partway leaves the earlier fields set; FromField drops
// the material in that case. Absent fields keep their defaults and other names are ignored. Each
// contains() test must stay ahead of its lookup, because operator[] on a const Json requires the
// key to exist.
bool ReadInline(const Json& j, Material& out, std::string& error) {
  if (!j.is_object()) {
    error = "a material is a path or an object";
    return false;
  }
  if (j.contains("shader")) {
    if (!j["shader"].is_string()) {
      error = "\"shader\" must be a text";
      return false;
    }
    out.shader = j["shader"].get<std::string>();
  }
  if (j.contains("floats")) {
    if (!j["floats"].is_object()) {
      error = "\"floats\" must be an object of numbers";
      return false;
    }
    for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it) {
      if (!it.value().is_number()) {
        error = "float \"" + it.key() + "\" is not a number";
        return false;
      }
      out.floats[it.key()] = it.value().get<float>();
    }
  }
  if (j.contains("offset")) {
    const Json& o = j["offset"];
    if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number()) {
      error = "\"offset\" must be [x, y]";
      return false;
    }
    out.mainTextureOffset = {o[0].get<float>(), o[1].get<float>()};
  }
  return true;
}

void WarnUnknownShader(const std::string& shader) {
  static std::set<std::string> told;
  // insert() reports whether the name is new, so a shader that DrawOver meets on every draw is
  // logged once.
  if (told.insert(shader).second)
    Log::Warning("material: unknown shader \"" + shader + "\"; drawing the image plainly");
}

// ---- the shine band ----

constexpr float kShineSlant =
    0.45f;  // the band's top is this much further right than its foot, per unit of height

struct Corner {
  Vec2 position, uv;
  float t;  // place across the band's direction
};
Corner Lerp(const Corner& a, const Corner& b, float k) {
  return {a.position + (b.position - a.position) * k, a.uv + (b.uv - a.uv) * k, a.t + (b.t - a.t) * k};
}
// Keeps the part of a convex polygon where sign * (t - edge) >= 0.
void ClipPolygon(std::vector<Corner>& poly, float edge, float sign, std::vector<Corner>& scratch) {
  scratch.clear();
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const Corner& a = poly[i];
    const Corner& b = poly[(i + 1) % n];
    float da = sign * (a.t - edge), db = sign * (b.t - edge);
    if (da >= 0) scratch.push_back(a);
    // One end is inside and the other outside, so da - db cannot be zero. With da = 0.2 and db =
    // -0.6, k is 0.25: the cut lies a quarter of the way from a to b.
    if ((da >= 0) != (db >= 0)) scratch.push_back(Lerp(a, b, da / (da - db)));
  }
  // The result goes back into poly, possibly with fewer than three corners or none, so callers
  // check its size before using it.
  poly.swap(scratch);
}

// A cached mask, keyed in Silhouette by the picture's address. The weak pointer lets the picture
// be freed while its entry exists; the mask itself is held until the entry is replaced or swept.
struct SilhouetteEntry {
  std::weak_ptr<Texture> source;
  uint32_t revision = 0;
  std::shared_ptr<Texture> white;
};

}  // namespace

MaterialPtr Material::FromField(const Json& field, std::string& error) {
  if (field.is_string()) {
    std::string path = field.get<std::string>();
    {
      std::lock_guard lock(g_cacheMutex);
      auto it = FileCache().find(path);
      if (it != FileCache().end()) return it->second;
    }
    auto text = Resources::LoadText(path);
    if (!text) {
      error = "material file \"" + path + "\" cannot be read";
      return nullptr;
    }
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // turns into an error.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
      error = "material file \"" + path + "\" is not JSON";
      return nullptr;
    }
    auto material = std::make_shared<Material>();
    if (!ReadInline(j, *material, error)) {
      error = "material file \"" + path + "\": " + error;
      return nullptr;
    }
    // Only a fully read material is stored, so a failed file is tried again on the next call. Two
    // threads that both miss each read the file, and the later store replaces the earlier one.
    std::lock_guard lock(g_cacheMutex);
    FileCache()[path] = material;
    return material;
  }
  auto material = std::make_shared<Material>();
  if (!ReadInline(field, *material, error)) return nullptr;
  return material;
}

namespace Resources {
// Materials still in use live on through their shared pointers; the next FromField for the same
// path reads the file again and gives a separate object.
void ClearMaterialCache() {
  std::lock_guard lock(g_cacheMutex);
  FileCache().clear();
}
}  // namespace Resources

namespace {
struct RegisterMaterialCacheClearer {
  RegisterMaterialCacheClearer() { Resources::AddCacheClearer(&Resources::ClearMaterialCache); }
} g_registerMaterialCacheClearer;
}  // namespace

namespace MaterialEffects {

std::shared_ptr<Texture> Silhouette(const std::shared_ptr<Texture>& texture) {
  if (!texture) return nullptr;
  static std::unordered_map<const Texture*, SilhouetteEntry> cache;
  auto it = cache.find(texture.get());
  // The address alone is not enough: a new picture can be allocated where a freed one was. The
  // weak pointer proves it is the same object, and the revision that its content has not moved on.
  if (it != cache.end() && !it->second.source.expired() && it->second.source.lock() == texture &&
      it->second.revision == texture->revision)
    return it->second.white;
  // Drop entries whose picture has gone, so a long run does not keep their copies.
  for (auto e = cache.begin(); e != cache.end();)
    e = e->second.source.expired() ? cache.erase(e) : std::next(e);
  // The renderer lets a drawn picture's decoded pixels go; they are read again for the mask and
  // let go after it.
  const bool reread = !texture->surface;
  if (reread && !texture->Reload()) return nullptr;
  // Frees the pixels on every way out, including the failed allocation below, but only when this
  // call loaded them. A surface that was present on entry stays.
  struct LetGo {
    Texture& t;
    bool active;
    ~LetGo() {
      if (active && t.surface) {
        SDL_FreeSurface(t.surface);
        t.surface = nullptr;
      }
    }
  } letGo{*texture, reread};
  SDL_Surface* src = texture->surface;
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!white) {
    Log::Error(std::string("material: cannot make a shine mask for ") + texture->path + ": " +
               SDL_GetError());
    return nullptr;
  }
  if (SDL_LockSurface(src) == 0) {
    for (int y = 0; y < src->h; ++y) {
      // Rows are stepped by pitch, since a surface may pad each row beyond its pixels.
      const uint8_t* in = static_cast<const uint8_t*>(src->pixels) + static_cast<size_t>(y) * src->pitch;
      uint8_t* out = static_cast<uint8_t*>(white->pixels) + static_cast<size_t>(y) * white->pitch;
      for (int x = 0; x < src->w; ++x) {
        out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = 255;
        // The fourth byte of each source pixel is taken as its alpha, so the source needs the same
        // four-byte layout as the mask.
        out[x * 4 + 3] = in[x * 4 + 3];
      }
    }
    SDL_UnlockSurface(src);
  }
  auto made = Texture::FromSurface(white, texture->path + "#shine");
  cache[texture.get()] = {texture, texture->revision, made};
  return made;
}

int DrawOver(Renderer& renderer, const Material& material, const std::shared_ptr<Texture>& texture,
             const std::vector<Renderer::Vertex>& vertices, const std::vector<Vec2>& across,
             const std::vector<int>& indices, float aspect, float alpha) {
  if (material.shader.empty()) return 0;
  if (material.shader != "UI/Shine") {
    WarnUnknownShader(material.shader);
    return 0;
  }
  if (alpha <= 0 || vertices.empty() || across.size() != vertices.size()) return 0;
  const float location = material.GetFloat("_ShineLocation", 0);
  // The floor keeps the division in peakAt away from zero when the width is zero or negative.
  const float halfWidth = std::max(0.01f, material.GetFloat("_ShineWidth", 0.3f) * 0.5f);
  const float strength = Mathf::Clamp01(material.GetFloat("_ShineStrength", 0.55f)) * alpha;
  if (strength <= 0) return 0;
  // The band's direction: across the element, leaning right as it rises. 0 at location 0 puts
  // the band wholly left of the element, 1 wholly right of it.
  const float lean = kShineSlant * std::max(0.f, aspect);
  const float span = 1 + lean;
  // Location 0 puts hi at 0 and location 1 puts lo at span, so the band starts and ends just
  // outside. With aspect 0.5 and the default width, span is 1.225 and halfWidth 0.15; location 0.5
  // then gives centre 0.6125, lo 0.4625 and hi 0.7625.
  const float centre = -halfWidth + Mathf::Clamp01(location) * (span + 2 * halfWidth);
  const float lo = centre - halfWidth, hi = centre + halfWidth;
  if (hi <= 0 || lo >= span) return 0;

  std::shared_ptr<Texture> white = texture ? Silhouette(texture) : nullptr;
  if (texture && !white) return 0;
  // Kept between calls to reuse their memory, so they must be emptied first and DrawOver must not
  // be entered again while it runs.
  static std::vector<Renderer::Vertex> out;
  static std::vector<int> outIndices;
  static std::vector<Corner> poly, scratch;
  out.clear();
  outIndices.clear();
  auto peakAt = [&](float t) { return strength * Mathf::Clamp01(1 - std::fabs(t - centre) / halfWidth); };
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Corner tri[3];
    for (int k = 0; k < 3; ++k) {
      int v = indices[i + static_cast<size_t>(k)];
      // A bad index abandons the whole overlay; nothing has been sent to the renderer yet.
      if (v < 0 || static_cast<size_t>(v) >= vertices.size()) return 0;
      const Vec2 a = across[static_cast<size_t>(v)];
      // t is x at the top edge and x + lean at the foot, so a line of equal t leans right as it
      // rises, and t covers 0 to span over the element.
      tri[k] = {vertices[static_cast<size_t>(v)].position, vertices[static_cast<size_t>(v)].uv,
                a.x + lean * (1 - a.y)};
    }
    float tMin = std::min({tri[0].t, tri[1].t, tri[2].t}), tMax = std::max({tri[0].t, tri[1].t, tri[2].t});
    if (tMax <= lo || tMin >= hi) continue;
    // Opacity rises and falls linearly across the band; each half is linear, so its corners'
    // colours interpolate exactly.
    for (float half : {0.f, 1.f}) {
      float a0 = half == 0 ? lo : centre, a1 = half == 0 ? centre : hi;
      if (tMax <= a0 || tMin >= a1) continue;
      // Each half starts again from the whole triangle, because clipping overwrites poly.
      poly.assign(tri, tri + 3);
      ClipPolygon(poly, a0, 1, scratch);
      if (poly.size() >= 3) ClipPolygon(poly, a1, -1, scratch);
      if (poly.size() < 3) continue;
      int base = static_cast<int>(out.size());
      for (const Corner& c : poly) out.push_back({c.position, {1, 1, 1, peakAt(c.t)}, c.uv});
      // A clipped triangle is still convex, so a fan from its first corner covers it: five corners
      // give three triangles.
      for (size_t k = 1; k + 1 < poly.size(); ++k)
        outIndices.insert(outIndices.end(),
                          {base, base + static_cast<int>(k), base + static_cast<int>(k) + 1});
    }
  }
  if (outIndices.empty()) return 0;
  renderer.DrawGeometry(white.get(), out.data(), static_cast<int>(out.size()), outIndices.data(),
                        static_cast<int>(outIndices.size()));
  return 1;
}

}  // namespace MaterialEffects

}  // namespace eng
