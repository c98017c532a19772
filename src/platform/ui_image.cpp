// Images: simple, sliced, tiled and filled sprites, or plain colour rectangles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/material.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace eng {

namespace {

// Where a run of sprite fractions [f0, f0 + fw], shifted by `offset` and wrapped into 0..1,
// breaks: pieces as parts of the run (k0..k1 of it) with the fractions they sample.
struct Span {
  float k0, k1, f0, f1;
};
int WrappedSpans(float f0, float fw, float offset, Span* out, int most) {
  if (offset == 0 || fw <= 0) {
    out[0] = {0, 1, f0, f0 + fw};
    return 1;
  }
  float a = f0 + offset, end = a + fw;
  int n = 0;
  while (a < end - 1e-6f && n < most) {
    float cell = std::floor(a);
    float b = std::min(end, cell + 1);
    out[n++] = {(a - f0 - offset) / fw, (b - f0 - offset) / fw, a - cell, b - cell};
    a = b;
  }
  return n;
}

// Local-space triangles with sprite fractions (0..1 over the sprite's rect, y up).
struct Mesh {
  std::vector<Vec2> pos, frac;
  std::vector<int> indices;
  // A material's texture offset: quads sample their picture shifted by it, wrapping around.
  Vec2 scroll;
  void Quad(Rect r, Rect f) {
    if (r.w <= 0 || r.h <= 0) return;
    Span xs[4], ys[4];
    int nx = WrappedSpans(f.x, f.w, scroll.x, xs, 4), ny = WrappedSpans(f.y, f.h, scroll.y, ys, 4);
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const Span &x = xs[i], &y = ys[j];
        Rect piece{r.x + x.k0 * r.w, r.y + y.k0 * r.h, (x.k1 - x.k0) * r.w, (y.k1 - y.k0) * r.h};
        PlainQuad(piece, {x.f0, y.f0, x.f1 - x.f0, y.f1 - y.f0});
      }
  }
  void PlainQuad(Rect r, Rect f) {
    if (r.w <= 0 || r.h <= 0) return;
    int base = static_cast<int>(pos.size());
    pos.insert(pos.end(), {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}});
    frac.insert(frac.end(), {{f.x, f.y}, {f.x, f.yMax()}, {f.xMax(), f.yMax()}, {f.xMax(), f.y}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // The quad with its corners rounded off (a fan about the centre): a square picture inside a
  // rounded frame shows no corner outside the frame.
  void RoundedQuad(Rect r, Rect f, float radius) {
    radius = std::min(radius, std::min(r.w, r.h) * 0.5f);
    if (radius <= 0 || r.w <= 0 || r.h <= 0) {
      Quad(r, f);
      return;
    }
    constexpr int kSteps = 8;  // segments a corner
    int base = static_cast<int>(pos.size());
    auto add = [&](Vec2 p) {
      pos.push_back(p);
      frac.push_back({f.x + (p.x - r.x) / r.w * f.w, f.y + (p.y - r.y) / r.h * f.h});
    };
    add(r.Center());
    const Vec2 centres[4] = {{r.xMax() - radius, r.yMax() - radius},
                             {r.x + radius, r.yMax() - radius},
                             {r.x + radius, r.y + radius},
                             {r.xMax() - radius, r.y + radius}};
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i <= kSteps; ++i) {
        float a = (k * 90.f + 90.f * i / kSteps) * Mathf::Deg2Rad;
        add({centres[k].x + std::cos(a) * radius, centres[k].y + std::sin(a) * radius});
      }
    int ring = 4 * (kSteps + 1);
    for (int i = 0; i < ring; ++i)
      indices.insert(indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % ring});
  }
};

Vec2 RayToBox(Rect r, Vec2 c, Vec2 d) {
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
  if (t > 1e29f) t = 0;
  return c + d * t;
}

// A wedge of the rect seen from `centre`, from angle a0 sweeping `sweep` radians (signed).
void Wedge(Mesh& mesh, Rect r, Vec2 centre, float a0, float sweep) {
  if (std::fabs(sweep) < 1e-5f) return;
  const float twoPi = 2 * Mathf::Pi;
  float sign = sweep < 0 ? -1.f : 1.f;
  float span = std::min(std::fabs(sweep), twoPi);
  std::vector<std::pair<float, Vec2>> points;
  points.push_back({0.f, RayToBox(r, centre, {std::cos(a0), std::sin(a0)})});
  Vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (Vec2 k : corners) {
    Vec2 d = k - centre;
    if (d.Length() < 1e-4f) continue;
    float off = (std::atan2(d.y, d.x) - a0) * sign;
    off = std::fmod(off, twoPi);
    if (off < 0) off += twoPi;
    if (off > 1e-5f && off < span - 1e-5f) points.push_back({off, k});
  }
  float a1 = a0 + sign * span;
  points.push_back({span, RayToBox(r, centre, {std::cos(a1), std::sin(a1)})});
  std::sort(points.begin(), points.end(), [](auto& x, auto& y) { return x.first < y.first; });
  int base = static_cast<int>(mesh.pos.size());
  mesh.pos.push_back(centre);
  for (auto& p : points) mesh.pos.push_back(p.second);
  for (size_t i = 0; i < mesh.pos.size() - base; ++i) {
    Vec2 p = mesh.pos[base + i];
    mesh.frac.push_back({(p.x - r.x) / r.w, (p.y - r.y) / r.h});
  }
  for (size_t i = 1; i + 1 < points.size() + 1; ++i)
    mesh.indices.insert(mesh.indices.end(),
                        {base, base + static_cast<int>(i), base + static_cast<int>(i) + 1});
}

Rect FitAspect(Rect r, float aspect) {
  if (aspect <= 0 || r.w <= 0 || r.h <= 0) return r;
  if (r.w / r.h > aspect) {
    float w = r.h * aspect;
    return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
  }
  float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

// The centred part of the picture that has the rect's shape: a background covers any screen
// without stretching, losing its edges on one axis.
Rect CoverFraction(Rect r, float aspect) {
  if (aspect <= 0 || r.w <= 0 || r.h <= 0) return {0, 0, 1, 1};
  float rectAspect = r.w / r.h;
  if (rectAspect > aspect) {
    float f = aspect / rectAspect;  // share of the picture's height shown
    return {0, (1 - f) * 0.5f, 1, f};
  }
  float f = rectAspect / aspect;
  return {(1 - f) * 0.5f, 0, f, 1};
}

void BuildFilled(Mesh& mesh, const Image& img, Rect r) {
  float f = Mathf::Clamp01(img.fillAmount);
  if (f <= 0) return;
  const float deg = Mathf::Deg2Rad;
  switch (img.fillMethod) {
    case Image::FillMethod::Horizontal:
      if (img.fillOrigin == 1)
        mesh.Quad({r.xMax() - r.w * f, r.y, r.w * f, r.h}, {1 - f, 0, f, 1});
      else
        mesh.Quad({r.x, r.y, r.w * f, r.h}, {0, 0, f, 1});
      return;
    case Image::FillMethod::Vertical:
      if (img.fillOrigin == 1)
        mesh.Quad({r.x, r.yMax() - r.h * f, r.w, r.h * f}, {0, 1 - f, 1, f});
      else
        mesh.Quad({r.x, r.y, r.w, r.h * f}, {0, 0, 1, f});
      return;
    default: break;
  }
  if (f >= 1) {
    mesh.Quad(r, {0, 0, 1, 1});
    return;
  }
  int o = ((img.fillOrigin % 4) + 4) % 4;
  float dir = img.fillClockwise ? -1.f : 1.f;
  if (img.fillMethod == Image::FillMethod::Radial360) {
    // Origins: bottom, right, top, left.
    const float starts[4] = {-90, 0, 90, 180};
    Wedge(mesh, r, r.Center(), starts[o] * deg, dir * f * 2 * Mathf::Pi);
  } else if (img.fillMethod == Image::FillMethod::Radial180) {
    // Origins: bottom, left, top, right edge; clockwise starts at the edge's left-hand end.
    const Vec2 centres[4] = {
        {r.Center().x, r.y}, {r.x, r.Center().y}, {r.Center().x, r.yMax()}, {r.xMax(), r.Center().y}};
    const float cwStarts[4] = {180, 90, 0, -90};
    float start = img.fillClockwise ? cwStarts[o] : cwStarts[o] - 180;
    Wedge(mesh, r, centres[o], start * deg, dir * f * Mathf::Pi);
  } else {
    // Radial90 origins: bottom-left, top-left, top-right, bottom-right corner.
    const Vec2 centres[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    const float cwStarts[4] = {90, 0, -90, 180};
    float start = img.fillClockwise ? cwStarts[o] : cwStarts[o] - 90;
    Wedge(mesh, r, centres[o], start * deg, dir * f * Mathf::Pi * 0.5f);
  }
}

void BuildSliced(Mesh& mesh, const Sprite& s, Rect r) {
  // Borders are in sprite pixels, which are reference units on the canvas.
  float l = s.border[0], b = s.border[1], rt = s.border[2], t = s.border[3];
  float sx = (l + rt > r.w && l + rt > 0) ? r.w / (l + rt) : 1;
  float sy = (b + t > r.h && b + t > 0) ? r.h / (b + t) : 1;
  float xs[4] = {r.x, r.x + l * sx, r.xMax() - rt * sx, r.xMax()};
  float ys[4] = {r.y, r.y + b * sy, r.yMax() - t * sy, r.yMax()};
  float fw = s.rect.w > 0 ? s.rect.w : 1, fh = s.rect.h > 0 ? s.rect.h : 1;
  float us[4] = {0, l / fw, 1 - rt / fw, 1};
  float vs[4] = {0, b / fh, 1 - t / fh, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      mesh.PlainQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                     {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
}

void BuildTiled(Mesh& mesh, const Sprite& s, Rect r) {
  float tw = std::max(1.f, s.rect.w), th = std::max(1.f, s.rect.h);
  // A texture offset moves the grid of tiles by that part of a tile; the tiles cut by the
  // rect's edges draw only their inside part.
  float px = (mesh.scroll.x - std::floor(mesh.scroll.x)) * tw,
        py = (mesh.scroll.y - std::floor(mesh.scroll.y)) * th;
  int nx = static_cast<int>(std::ceil((r.w + px) / tw)), ny = static_cast<int>(std::ceil((r.h + py) / th));
  if (nx * ny > 4096) {  // a tiny sprite over a huge rect: draw it stretched rather than stall
    mesh.Quad(r, {0, 0, 1, 1});
    return;
  }
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      float x0 = r.x - px + i * tw, y0 = r.y - py + j * th;
      float cx0 = std::max(x0, r.x), cy0 = std::max(y0, r.y);
      float cx1 = std::min(x0 + tw, r.xMax()), cy1 = std::min(y0 + th, r.yMax());
      mesh.PlainQuad({cx0, cy0, cx1 - cx0, cy1 - cy0},
                     {(cx0 - x0) / tw, (cy0 - y0) / th, (cx1 - cx0) / tw, (cy1 - cy0) / th});
    }
}

}  // namespace

void Image::DrawUI(Renderer& renderer, float groupAlpha) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = ui::Premix(*this, groupAlpha);
  if (c.a <= 0) return;
  Rect r = rt->rect();
  Mesh mesh;
  const Sprite* s = sprite.get();
  if (material && s) mesh.scroll = material->mainTextureOffset;
  float aspect = s && s->rect.h > 0 ? s->rect.w / s->rect.h : 0;
  switch (type) {
    case Type::Simple: {
      Rect quad = preserveAspect ? FitAspect(r, aspect) : r;
      Rect part = coverAspect && !preserveAspect ? CoverFraction(r, aspect) : Rect{0, 0, 1, 1};
      if (cornerRadius > 0)
        mesh.RoundedQuad(quad, part, cornerRadius);
      else
        mesh.Quad(quad, part);
      break;
    }
    case Type::Sliced:
      if (s)
        BuildSliced(mesh, *s, r);
      else
        mesh.Quad(r, {0, 0, 1, 1});
      break;
    case Type::Tiled:
      if (s)
        BuildTiled(mesh, *s, r);
      else
        mesh.Quad(r, {0, 0, 1, 1});
      break;
    case Type::Filled: BuildFilled(mesh, *this, preserveAspect ? FitAspect(r, aspect) : r); break;
  }
  if (mesh.indices.empty()) return;
  Transform::Affine m = rt->WorldMatrix();
  Texture* tex = s && s->texture ? s->texture.get() : nullptr;
  const bool plain = !tex;
  if (plain && c.a < 1) tex = ui::WhiteTexture();  // see DrawLocalQuad
  float tw = tex && tex->width > 0 ? static_cast<float>(tex->width) : 1;
  float th = tex && tex->height > 0 ? static_cast<float>(tex->height) : 1;
  std::vector<Renderer::Vertex> v(mesh.pos.size());
  // Plain colour: every vertex samples the white picture's one pixel.
  for (size_t i = 0; i < v.size(); ++i) {
    v[i].position = m.Apply(mesh.pos[i]).xy();
    v[i].color = c;
    if (!plain) {
      Vec2 f = mesh.frac[i];
      v[i].uv = {(s->rect.x + f.x * s->rect.w) / tw, (s->rect.y + (1 - f.y) * s->rect.h) / th};
    }
  }
  renderer.DrawGeometry(tex, v.data(), static_cast<int>(v.size()), mesh.indices.data(),
                        static_cast<int>(mesh.indices.size()));
  if (material && !material->shader.empty() && r.w > 0 && r.h > 0) {
    static std::vector<Vec2> across;
    across.resize(mesh.pos.size());
    for (size_t i = 0; i < across.size(); ++i)
      across[i] = {(mesh.pos[i].x - r.x) / r.w, (mesh.pos[i].y - r.y) / r.h};
    MaterialEffects::DrawOver(renderer, *material, plain ? nullptr : s->texture, v, across, mesh.indices,
                              r.h / r.w, c.a);
  }
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite) return;
  rt->SetSizeWithCurrentAnchors({sprite->rect.w, sprite->rect.h});
}

void Image::Deserialize(const Json& fields, TemplateReader& reader) {
  Graphic::Deserialize(fields, reader);
  static const char* const types[] = {"Simple", "Sliced", "Filled", "Tiled"};
  static const char* const methods[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
  reader.Read(fields, "sprite", sprite);
  // "type" names the component itself in a template, so the image's own type is "imageType".
  ui::ReadEnum(reader, fields, "imageType", types, type);
  // A bar that names a fill but no type means a filled image.
  if (!fields.contains("imageType") && (fields.contains("fillMethod") || fields.contains("fillAmount")))
    type = Type::Filled;
  ui::ReadEnum(reader, fields, "fillMethod", methods, fillMethod);
  reader.Read(fields, "fillAmount", fillAmount);
  reader.Read(fields, "fillOrigin", fillOrigin);
  reader.Read(fields, "fillClockwise", fillClockwise);
  reader.Read(fields, "preserveAspect", preserveAspect);
  reader.Read(fields, "coverAspect", coverAspect);
  reader.Read(fields, "cornerRadius", cornerRadius);
}

REGISTER_COMPONENT(Image);

}  // namespace eng
