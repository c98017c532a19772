// Materials: named float properties and a texture offset that a UI image draws with, and the
// shader that says what the properties do.
//
// Shaders the renderer knows (any other name draws as a plain image, with a log line once):
//   ""          plain; only the texture offset acts.
//   "UI/Shine"  a soft band of light drawn over the image, clipped to its picture's shape:
//               "_ShineLocation" 0..1 carries the band from just outside the left edge to just
//               outside the right one (nothing is drawn at 0 or 1, so an idle button costs one
//               draw); "_ShineWidth" is the band's width as a fraction of the image's width
//               (default 0.3); "_ShineStrength" the band's peak opacity (default 0.55).
// Every shader honours `mainTextureOffset` on simple, tiled and linearly filled images: the
// picture is shifted by that fraction of itself and wraps around, so a repeating picture
// scrolls seamlessly.
//
// A material file ("UI/Materials/ButtonShine.mat") holds the same JSON as an inline material
// field: {"shader": "UI/Shine", "floats": {"_ShineWidth": 0.3}, "offset": [0, 0]}. Files are
// cached and shared by every image that names them; a component that changes a material gives
// its image a copy first, so one button's sweep never shows on another.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace eng {

class Material {
 public:
  std::string shader;
  std::map<std::string, float> floats;
  Vec2 mainTextureOffset;
  // The picture a mesh renderer draws; UI images draw their own sprite and leave it alone.
  std::shared_ptr<Texture> mainTexture;

  void SetFloat(const std::string& name, float value) { floats[name] = value; }
  // The property's value, or `fallback` when the material has none of that name.
  float GetFloat(const std::string& name, float fallback = 0) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
  }
  bool HasFloat(const std::string& name) const { return floats.count(name) != 0; }

  // A material field of a template: a path to a material file, or the material inline. Answers
  // nullptr and sets `error` when the value is malformed or the file cannot be read.
  static std::shared_ptr<Material> FromField(const Json& field, std::string& error);
};
using MaterialPtr = std::shared_ptr<Material>;

namespace Resources {
void ClearMaterialCache();  // Resources::ClearCache does it too
}  // namespace Resources

namespace MaterialEffects {
// Draws what `material`'s shader adds over triangles just drawn with `texture` (nullptr: plain
// colour). `vertices` are those triangles' vertices as they were drawn; `across` gives each
// vertex's place on the element, 0..1 from its left and bottom edges, and `aspect` is the
// element's height over its width (the band leans by the same angle on any shape). `alpha`
// scales what is drawn (the element's own fade). Draws nothing when the shader adds nothing at
// this moment. Answers the number of draw calls made (0 or 1).
int DrawOver(Renderer& renderer, const Material& material, const std::shared_ptr<Texture>& texture,
             const std::vector<Renderer::Vertex>& vertices, const std::vector<Vec2>& across,
             const std::vector<int>& indices, float aspect, float alpha);
// The picture's shape in white (alpha kept), made once per picture and revision: what the shine
// band is drawn with, so it lightens any colour of button alike.
std::shared_ptr<Texture> Silhouette(const std::shared_ptr<Texture>& texture);
}  // namespace MaterialEffects

}  // namespace eng
