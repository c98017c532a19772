// Internal to the renderer: a frame's drawing written down as a list before it reaches the back
// end. The list is compared with the frame last shown (an unchanged frame is not drawn again),
// and it is drawn without what cannot show: what an opaque full-screen draw covers, draws of no
// alpha, and separate calls that can go as one.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/render.h"

namespace eng::detail {

class FrameList final : public Renderer {
 public:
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
  // Draws the list onto the target; answers the number of geometry calls it made.
  int DrawOnto(Renderer& target);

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
  };
  bool CoversScreen(const Command& c) const;
  bool Invisible(const Command& c) const;
  Rect Bounds(const Command& c) const;

  Vec2 size;
  std::vector<Command> commands;
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  // Scratch for DrawOnto.
  std::vector<Batch> batches;
  std::vector<Vertex> outVertices;
  std::vector<int> outIndices;
};

}  // namespace eng::detail
