// Internal to the renderer: a frame's drawing written down as a list before it reaches the back
// end. The list is compared with the frame last shown (an unchanged frame is not drawn again),
// and it is drawn without what cannot show: what an opaque full-screen draw covers, draws of no
// alpha, and separate calls that can go as one. On a target that keeps its pixels, only the part
// that differs from the frame drawn before it is drawn again.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/render.h"

namespace eng::detail {

class FrameList final : public Renderer {
 public:
  // Whole screen pixels, y up, from x0 and y0 up to but not including x1 and y1.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  };

  // Starts an empty list for a frame of the target's size.
  void Begin(const Renderer& target);

  Vec2 OutputSize() const override { return size; }
  void Clear(eng::Color color) override;
  void DrawGeometry(Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                    int indexCount) override;
  void SetClip(const Rect* clip) override;
  void Present() override {}
  bool SaveScreenshot(const std::string&) override { return false; }

  // The same pictures in the same order at the same size: drawing either gives the same pixels.
  bool SameAs(const FrameList& other) const;
  // Draws the list onto the target; answers the number of geometry calls it made. Given the list
  // last drawn onto the same target (which has kept those pixels, and nothing drew on it since),
  // redraws only where the two differ.
  int DrawOnto(Renderer& target, const FrameList* shown = nullptr);
  // Pixels the last DrawOnto drew again: the whole screen, or the part that changed.
  long long RedrawnPixels() const { return redrawn; }

 private:
  enum class Op : uint8_t { Clear, Clip, Geometry };
  struct Command {
    Op op = Op::Geometry;
    eng::Color color;            // Clear
    Rect clip;                   // Clip (empty: none)
    Texture* texture = nullptr;  // Geometry; only drawn through while the frame is being drawn
    uint64_t textureSerial = 0;  // what the frames are compared by: a freed address may be reused
    uint32_t textureRevision = 0;
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;  // indices into this command's own vertices
    bool operator==(const Command& o) const;
  };
  // A run of geometry commands drawn as one call.
  struct Batch {
    Texture* texture;
    Rect clip;
    Rect bounds;  // screen pixels, y up
    std::vector<int> commands;
    Box shown;       // where it can change pixels: its bounds within its clip and the screen
    int exact = -1;  // whether the target draws it exactly under a clip (-1: not asked yet)
  };
  bool CoversScreen(const Command& c) const;
  bool Invisible(const Command& c) const;
  Rect Bounds(const Command& c) const;
  // A draw that reached the back end, as the next frame looks for it.
  struct Drawn {
    int command;
    Rect clip;
    uint64_t hash;  // of its picture, geometry and clip
    Box shown;      // where it can change pixels: its bounds within its clip and the screen
  };
  uint64_t Hash(const Command& c, const Rect& clip) const;
  bool SameDraw(const Drawn& d, const FrameList& other, const Drawn& o) const;
  Box ShownBox(const Rect& bounds, const Rect& clip) const;
  Box Damage(const FrameList& shown) const;
  void Assemble(const Batch& b);

  Vec2 size;
  std::vector<Command> commands;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  // Scratch for DrawOnto.
  std::vector<Batch> batches;
  std::vector<Drawn> drawn;  // in the list's order
  // How the frame last drawn from this list began: on a clear (of this colour), or on an opaque
  // draw over the whole screen; either way its pixels owe nothing to the frame before.
  bool cleared = false, based = false;
  eng::Color clearColor;
  long long redrawn = 0;
  std::vector<Vertex> outVertices;
  std::vector<int> outIndices;
};

}  // namespace eng::detail
