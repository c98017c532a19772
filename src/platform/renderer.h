#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/texture.h"

namespace eng {

// The drawing back end (hardware window or headless software surface).
class Renderer {
 public:
  virtual ~Renderer() = default;
  struct Vertex {
    Vec2 position;  // screen pixels, y up
    eng::Color color;
    Vec2 uv;  // 0..1, v down
  };
  virtual Vec2 OutputSize() const = 0;  // pixels
  virtual void Clear(eng::Color color) = 0;
  // Triangles with a texture (null: plain colour).
  virtual void DrawGeometry(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) = 0;
  // Scissor in screen pixels (y up); empty rect: none.
  virtual void SetClip(const Rect* clip) = 0;
  virtual void Present() = 0;
  // Reads the last frame (RGBA) and writes a PNG; answers false with a log line on failure.
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;
  // Makes the back end's copy of a picture now rather than at its first draw, so a load can
  // spread the uploads over frames.
  virtual void Prepare(Texture* texture) { (void)texture; }
  // Whether what is drawn stays on the target until drawn over (a software surface), so a frame
  // may redraw only where it differs from the one before. A GPU's back buffers do not.
  virtual bool KeepsPixels() const { return false; }
  // Counts the calls that drew on the target, so a frame that builds on the last one can tell
  // that nothing else drew in between.
  virtual uint64_t DrawSerial() const { return 0; }
  // Fills a rectangle (screen pixels, y up, whole pixels) with a colour, replacing what is there
  // as Clear does for the whole target.
  virtual void ClearRect(eng::Color color, const Rect& rect) {
    (void)rect;
    Clear(color);
  }
  // The frame's drawing is done (the frame list calls this after drawing onto the target).
  virtual void EndFrame() {}
  // Whether this geometry drawn under any clip gives, inside the clip, exactly the pixels it
  // gives drawn whole. A partial redraw may cut through only what answers yes.
  virtual bool ClipExact(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                         int indexCount) {
    (void)texture, (void)vertices, (void)vertexCount, (void)indices, (void)indexCount;
    return false;
  }
  // The frame drawn so far as RGBA bytes, rows from the top (tests and golden images).
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    (void)rgba, (void)width, (void)height;
    return false;
  }
};

}  // namespace eng
