// Textured triangle meshes in the world: the mesh, its filter and renderer, a bend modifier
// that curls it, and a sorting group that sorts a subtree as one.
//
// A mesh is modelled lying flat, in its x-z plane, with y its height out of that plane (a plane
// mesh's "depth" is its extent along z). Drawn, the x-z plane faces the camera: x along the
// object's x and z along the object's y, scaled by the object's x and z scales; y, the height
// towards the viewer, foreshortens what the bend lifts and shades it a little, and the object's
// y scale is the mesh's thickness.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace eng {

class Material;  // material.h

class Mesh {
 public:
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;  // 0..1, v up
  std::vector<int> triangles;
  struct Bounds {
    Vec3 min, max;
    Vec3 size() const { return {max.x - min.x, max.y - min.y, max.z - min.z}; }
  };
  Bounds bounds() const;  // all zero for an empty mesh
  // A flat square of `size` units on each side, centred on the origin in the x-z plane, cut into
  // segments x segments quads (enough for a smooth bend). Shared: do not change its vertices.
  static std::shared_ptr<const Mesh> Plane(float size = 10, int segments = 10);
};

class MeshFilter : public Component {
 public:
  std::shared_ptr<const Mesh> sharedMesh;
  void Deserialize(const Json& fields, TemplateReader& reader) override;  // "mesh": "Plane"
};

// Curls the mesh of its object along the modifier's x axis: the vertex at distance u along that
// axis from the modifier's origin goes onto an arc of radius R = L / angle (L the mesh's extent
// along the axis), turning it by u / R; arc lengths are kept, so the mesh lifts out of its plane
// (towards y) rather than stretching. `offset` moves the origin (in the mesh's units), which
// decides which end lifts most; `gizmoRotation` turns the axis about y (degrees; 90: along z).
// Angle 0 leaves the mesh flat.
class Bend : public Component {
 public:
  float angle = 0;  // degrees
  Vec3 offset;
  Vec3 gizmoRotation;  // degrees; only its y part turns a bend of a flat mesh
  // The mesh's vertices with the bend applied (y: the lift out of the plane).
  void Deform(const Mesh& mesh, std::vector<Vec3>& out) const;
  void Deserialize(const Json& fields, TemplateReader& reader) override;
};

// Renderers under it sort as one at its layer and order (mesh renderers read it).
class SortingGroup : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  void Deserialize(const Json& fields, TemplateReader& reader) override;
};

// Draws its object's MeshFilter with the material's main texture (both sides), bent by a Bend
// on the same object when there is one. Sorted among the world's sprites by its own layer and
// order, or by its SortingGroup's.
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Material> material;
  eng::Color color = eng::Color::White();
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  // Draws now through `worldToScreen` (world units to screen pixels); the render system calls it
  // in its sorted place. Answers whether anything was drawn.
  bool DrawMesh(Renderer& renderer, const Transform::Affine& worldToScreen) const;
  // The screen points it would draw, in mesh-vertex order (tests).
  void ScreenPoints(const Transform::Affine& worldToScreen, std::vector<Vec2>& out) const;
  void Deserialize(const Json& fields, TemplateReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace eng
