// Meshes, the bend modifier and the mesh renderer's place among the world's drawables.
#include "platform/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/material.h"
#include "platform/template.h"

namespace eng {

// Draws flat meshes in the world, bent if asked. Enabling a renderer lists it and, the first time,
// registers a collector; when that collector runs, active listed renderers become draw items with
// a layer, order, depth and callback. The callback later takes the filter's mesh, lets an enabled
// Bend displace a copy of its vertices, projects the copy to the screen and hands shaded triangles
// to the renderer. Scratch vectors are function statics shared by all renderers, so drawing has to
// stay on one thread and must not nest.
REGISTER_COMPONENT(MeshFilter);
REGISTER_COMPONENT(Bend);
REGISTER_COMPONENT(SortingGroup);
REGISTER_COMPONENT(MeshRenderer);

namespace {

// Enabled mesh renderers, in the order they were enabled (the render system sorts them).
std::vector<const MeshRenderer*>& Enabled() {
  static std::vector<const MeshRenderer*> list;
  return list;
}
// A pointer that is not listed does no harm, so the enable, disable and destroy hooks can all call
// this without checking first.
void Forget(const MeshRenderer* r) {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), r), list.end());
}

void EnsureCollector() {
  // One collector serves all renderers: it reads the list anew when it runs, so later arrivals
  // need no registration.
  static bool added = false;
  if (added) return;
  added = true;
  RenderSystem::AddCollector(
      [](std::vector<RenderSystem::DrawItem>& world, std::vector<RenderSystem::DrawItem>&) {
        uint64_t sequence = 0;
        for (const MeshRenderer* r : Enabled()) {
          if (!r->isActiveAndEnabled()) continue;
          // A group replaces the renderer's layer and order together, never just one of them.
          const auto* group = r->GetComponentInParent<SortingGroup>();
          RenderSystem::DrawItem item;
          item.sortingLayer = SortingLayers::IndexOf(group ? group->sortingLayerName : r->sortingLayerName);
          item.sortingOrder = group ? group->sortingOrder : r->sortingOrder;
          item.depth = r->transform()->position().z;
          item.sequence = sequence++;
          // The item is drawn after collection, so the callback holds a Ref and tests it again
          // rather than trusting the raw pointer.
          Ref<MeshRenderer> ref(const_cast<MeshRenderer*>(r));
          item.draw = [ref](Renderer& renderer) {
            const MeshRenderer* m = ref.get();
            Camera* camera = Camera::main();
            if (m && camera) m->DrawMesh(renderer, camera->WorldToScreenMatrix(renderer.OutputSize()));
          };
          world.push_back(std::move(item));
        }
      });
}

// Turns about y by `degrees`: x' = x cos + z sin, z' = -x sin + z cos.
Vec3 TurnY(Vec3 p, float degrees) {
  // A quarter turn takes (1, 0, 0) to (0, 0, -1).
  float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

// Leaves both vectors as long as the mesh's vertex list, which the callers index by vertex; with
// no enabled Bend the turns are zero.
void Deformed(const MeshRenderer& r, const Mesh& mesh, std::vector<Vec3>& points, std::vector<float>& turns) {
  turns.assign(mesh.vertices.size(), 0);
  if (const auto* bend = r.GetComponent<Bend>(); bend && bend->enabled()) {
    bend->Deform(mesh, points);
    // How far each vertex's surface has turned towards the viewer, for its shade: the lift's
    // slope along the bend is sin of the turn.
    if (std::fabs(bend->angle) > 1e-4f) {
      // Measures along the same axis and from the same origin as Bend::Deform; change the two
      // together or the shade will no longer match the shape.
      std::vector<float> u(mesh.vertices.size());
      float lo = 1e30f, hi = -1e30f;
      for (size_t i = 0; i < u.size(); ++i) {
        u[i] = TurnY(mesh.vertices[i], -bend->gizmoRotation.y).x - bend->offset.x;
        lo = std::min(lo, u[i]);
        hi = std::max(hi, u[i]);
      }
      float radius = (hi - lo) / (bend->angle * Mathf::Deg2Rad);
      for (size_t i = 0; i < u.size(); ++i) turns[i] = u[i] / radius;
    }
    return;
  }
  points = mesh.vertices;
}

}  // namespace

Mesh::Bounds Mesh::bounds() const {
  if (vertices.empty()) return {};
  // Starts from a real vertex, so a mesh lying to one side of the origin does not get bounds
  // stretched to include it.
  Bounds b{vertices[0], vertices[0]};
  for (const Vec3& v : vertices) {
    b.min = {std::min(b.min.x, v.x), std::min(b.min.y, v.y), std::min(b.min.z, v.z)};
    b.max = {std::max(b.max.x, v.x), std::max(b.max.y, v.y), std::max(b.max.z, v.z)};
  }
  return b;
}

std::shared_ptr<const Mesh> Mesh::Plane(float size, int segments) {
  static std::map<std::pair<float, int>, std::shared_ptr<const Mesh>> cache;
  // Clamped before the cache lookup, so 0 and 1 segments share one entry.
  segments = std::clamp(segments, 1, 100);
  auto& slot = cache[{size, segments}];
  if (slot) return slot;
  auto mesh = std::make_shared<Mesh>();
  const int n = segments + 1;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(segments),
            v = static_cast<float>(j) / static_cast<float>(segments);
      mesh->vertices.push_back({(u - 0.5f) * size, 0, (v - 0.5f) * size});
      mesh->uv.push_back({u, v});
    }
  for (int j = 0; j < segments; ++j)
    for (int i = 0; i < segments; ++i) {
      // Corners a and b lie on row j, c and d on the next. With 10 segments the first quad is 0,
      // 1, 11, 12, split along a-d into (0, 11, 12) and (0, 12, 1).
      int a = j * n + i, b = a + 1, c = a + n, d = c + 1;
      mesh->triangles.insert(mesh->triangles.end(), {a, c, d, a, d, b});
    }
  slot = mesh;
  return slot;
}

void MeshFilter::Deserialize(const Json& f, TemplateReader& reader) {
  std::string name;
  if (reader.Read(f, "mesh", name)) {
    if (name == "Plane")
      sharedMesh = Mesh::Plane();
    else
      reader.Fail("unknown mesh \"" + name + "\" (known: \"Plane\")");
  }
}

void Bend::Deform(const Mesh& mesh, std::vector<Vec3>& out) const {
  // The output starts as a plain copy, so the early returns still give a full, flat mesh.
  out = mesh.vertices;
  const float theta = angle * Mathf::Deg2Rad;
  if (std::fabs(theta) < 1e-5f || out.empty()) return;
  // Into the modifier's frame: turned, then moved by the offset.
  float lo = 1e30f, hi = -1e30f;
  for (Vec3& p : out) {
    p = TurnY(p, -gizmoRotation.y);
    p = {p.x - offset.x, p.y - offset.y, p.z - offset.z};
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  const float length = hi - lo;
  // With no extent along the axis there is no radius. The points have already been moved into the
  // modifier's frame, so the originals are copied back.
  if (length <= 0) {
    out = mesh.vertices;
    return;
  }
  // A length of 10 bent by 90 degrees gives a radius of about 6.37; a flat vertex at x = 5 then
  // turns 45 degrees and lands near (4.50, 1.86). A negative angle makes the radius negative and
  // curls towards -y.
  const float radius = length / theta;
  for (Vec3& p : out) {
    float turn = p.x / radius;
    // The arc's centre sits at y = radius, so a vertex above the plane runs on a tighter arc.
    float r = radius - p.y;
    p = {r * std::sin(turn), radius - r * std::cos(turn), p.z};
    p = {p.x + offset.x, p.y + offset.y, p.z + offset.z};
    p = TurnY(p, gizmoRotation.y);
  }
}

void Bend::Deserialize(const Json& f, TemplateReader& reader) {
  reader.Read(f, "angle", angle);
  reader.Read(f, "offset", offset);
  reader.Read(f, "gizmoRotation", gizmoRotation);
}

void SortingGroup::Deserialize(const Json& f, TemplateReader& reader) {
  reader.Read(f, "sortingLayerName", sortingLayerName);
  reader.Read(f, "sortingOrder", sortingOrder);
}

void MeshRenderer::ScreenPoints(const Transform::Affine& worldToScreen, std::vector<Vec2>& out) const {
  out.clear();
  const auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return;
  static std::vector<Vec3> points;
  static std::vector<float> turns;
  Deformed(*this, *filter->sharedMesh, points, turns);
  // The mesh's z runs along the object's y at the object's z scale (its y scale is thickness).
  const Vec3 scale = transform()->localScale();
  // The matrix scales y by the y scale, so that is divided out here. With y scale 2 and z scale 3,
  // z = 4 becomes 6, then 12, which is 4 x 3.
  const float zAlongY = std::fabs(scale.y) > 1e-6f ? scale.z / scale.y : 0;
  const Transform::Affine m = worldToScreen * transform()->WorldMatrix();
  out.reserve(points.size());
  for (const Vec3& p : points) out.push_back(m.Apply({p.x, p.z * zAlongY, 0}).xy());
}

bool MeshRenderer::DrawMesh(Renderer& renderer, const Transform::Affine& worldToScreen) const {
  const auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh || color.a <= 0) return false;
  const Mesh& mesh = *filter->sharedMesh;
  if (mesh.triangles.empty() || mesh.uv.size() != mesh.vertices.size()) return false;
  static std::vector<Vec2> screen;
  ScreenPoints(worldToScreen, screen);
  static std::vector<Vec3> points;
  static std::vector<float> turns;
  Deformed(*this, mesh, points, turns);
  static std::vector<Renderer::Vertex> vertices;
  vertices.resize(mesh.vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    // Surfaces turned from the viewer catch less light; past a quarter turn the back shows.
    float shade = 0.65f + 0.35f * std::fabs(std::cos(turns[i]));
    // Shade is 1 when flat, about 0.90 at 45 degrees and 0.65 at a quarter turn; alpha keeps its
    // value. Mesh v runs up, so it is flipped for the texture.
    vertices[i] = {screen[i],
                   {color.r * shade, color.g * shade, color.b * shade, color.a},
                   {mesh.uv[i].x, 1 - mesh.uv[i].y}};
  }
  // One index out of range drops the whole mesh before the renderer sees it.
  for (int index : mesh.triangles)
    if (index < 0 || static_cast<size_t>(index) >= vertices.size()) return false;
  Texture* texture = material && material->mainTexture ? material->mainTexture.get() : nullptr;
  renderer.DrawGeometry(texture, vertices.data(), static_cast<int>(vertices.size()), mesh.triangles.data(),
                        static_cast<int>(mesh.triangles.size()));
  return true;
}

void MeshRenderer::Deserialize(const Json& f, TemplateReader& reader) {
  reader.Read(f, "color", color);
  reader.Read(f, "sortingLayerName", sortingLayerName);
  reader.Read(f, "sortingOrder", sortingOrder);
}

void MeshRenderer::OnEnable() {
  EnsureCollector();
  // Removing first keeps a renderer listed once; enabling it again moves it to the end.
  Forget(this);
  Enabled().push_back(this);
}
void MeshRenderer::OnDisable() { Forget(this); }
void MeshRenderer::OnDestroy() { Forget(this); }

}  // namespace eng
