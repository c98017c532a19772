// Private to the UI toolkit: turns UTF-8 text into one white texture, through the font
// fallback chain, HarfBuzz shaping (SDL_ttf), FriBidi reordering and ICU line breaking.
// Results are cached by everything they were shaped from, so unchanged text is never shaped
// again; a texture lives as long as some text holds it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

namespace eng {

struct ShapedText {
  std::shared_ptr<Texture> fill;     // white glyphs, alpha coverage; null for empty text
  std::shared_ptr<Texture> outline;  // white outline ring, same size as fill; null without
  Vec2 pixelSize;                    // of the textures
  int lineCount = 0;
  int missingGlyphs = 0;  // code points no font of the chain has
};

struct TextRequest {
  std::string text;
  int pixelSize = 16;
  std::string face = "body";  // "body" or "display"
  bool bold = false;
  int wrapWidth = 0;     // pixels; 0: no wrapping
  int align = 0;         // lines within the block: 0 left, 1 centre, 2 right
  int outline = 0;       // outline width in pixels
  std::string language;  // picks the chain's primary font; empty: TextShaper::Language()
  std::string Key() const;
};

namespace TextShaper {
// Shapes (or finds in the cache) the text's texture.
std::shared_ptr<const ShapedText> Shape(const TextRequest& request);
// Lays the text out without drawing it: the size the texture would have.
Vec2 Measure(const TextRequest& request);
// Code points of `utf8` that no font of the chain provides (for tests and log lines).
std::vector<uint32_t> MissingGlyphs(const std::string& utf8, const std::string& face = "body");
// The lines the text is broken into, each in reading order (tests and log lines).
std::vector<std::string> Lines(const TextRequest& request);
// The font files of the chain in use, in fallback order.
std::vector<std::string> ChainFiles(const std::string& face = "body");
// How many texts have been rendered to a texture so far (tests: the cache works).
uint64_t RenderCount();
// The language texts are shown in ("English", "Japanese", ...), as fonts.json names them.
void SetLanguage(const std::string& language);
const std::string& Language();
// Drops every open font and cached texture (tests; a new fonts.json).
void Reset();
}  // namespace TextShaper

}  // namespace eng
