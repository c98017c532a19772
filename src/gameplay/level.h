// The level model: a Level of ordered layers (LayerTarget), each an ordered list of
// targets (ObjectTarget). A target shows its shadow while open and its sticker once placed.
// The level file's component fields keep these names: "layerTargets", "objectTargets", "id",
// "sticker", "shadow", "animation", "stickerOutline", "isDone", "completeSound".
#pragma once
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/template.h"

namespace plv {

struct LevelData;
class LayerTarget;

class ObjectTarget : public eng::Component {
 public:
  int id = 0;
  eng::Ref<eng::SpriteRenderer> sticker;
  eng::Ref<eng::SpriteRenderer> shadow;
  eng::Ref<eng::GameObject> animation;  // optional: shown in place of the sticker once placed
  eng::SpritePtr stickerOutline;
  bool isDone = false;
  eng::AudioClipPtr completeSound;  // optional

  bool IsDone() const { return isDone; }
  // The hint highlight: the first child of the shadow (nullptr when the asset has none).
  eng::SpriteRenderer* Highlight() const;

  // The arrival of this target's piece.
  void PlayEffect();
  void CompleteObject() { PlayEffect(); }
  // Shows the open target; its shadow fades in from 0 to 0.5 over 0.5 s.
  void ShowObjectTarget();
  // Shows the target as placed, without any effect (the preview).
  void DoneObjectFromUserData();

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 private:
  void OnEffectEnd(int pieceCount);
};

class LayerTarget : public eng::Component {
 public:
  std::vector<eng::Ref<ObjectTarget>> objectTargets;
  int Count() const { return static_cast<int>(objectTargets.size()); }
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;
};

class Level : public eng::Component {
 public:
  std::vector<eng::Ref<LayerTarget>> layerTargets;
  int currentLayerIndex = 0;
  int objectTargetInLayerCount = 0;
  int totalPieceDone = 0;

  void Init();
  void PreviewLevel();
  void ShowNextLayer();
  int CheckCompletePiece();
  void CompletePiece(ObjectTarget* objectTarget, int pieceCount);

  // The progress denominator: the catalogue's totalSticker when it is positive, else the
  // level's own target count (a level whose count differs is refused before play).
  int TotalSticker() const;
  int TargetCount() const;
  // Every target of every layer, in play order.
  std::vector<ObjectTarget*> AllTargets() const;

  // Authoring tools: play never calls them.
  void SetShadowValue(float value);
  void ResetId();

  // The asset rules that play depends on. Answers "" for a playable level,
  // else the first reason it is refused. `data` (may be null) adds the totalSticker check.
  std::string Validate(const LevelData* data) const;

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;
};

}  // namespace plv
