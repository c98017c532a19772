// A sticker piece in the strip: its picture and outline sized to the slot, lifted with the
// tweezers, following the finger above it, and either placed on its target (within 1.5 world
// units) or sent back to its slot.
//
// The HUD is an overlay canvas, whose world space is screen pixels: a piece's "world position"
// is a screen point, and it meets the level's world through the gameplay camera.
#pragma once
#include "platform/object.h"
#include "platform/render.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace plv {

class ObjectTarget;
class HScrollController;

class Piece : public eng::Component, public eng::IPointerDownHandler {
 public:
  eng::Ref<HScrollController> controller;
  eng::Vec2 startSize;
  eng::Ref<eng::RectTransform> draggedItemRect;
  int id = 0;
  int firstIndex = 0;
  eng::Ref<eng::Image> pieceImg;
  eng::Ref<eng::Image> pieceOutlineImg;
  bool canBeDragged = false;
  bool isDragging = false;
  eng::Vec2 firstPos;
  bool isDone = false;
  eng::Ref<ObjectTarget> objectTarget;
  bool isDoScaling = false;

  void Init(HScrollController* strip);
  void InitState(eng::Vec2 firstPosition, int index) { firstPos = firstPosition, firstIndex = index; }
  void OnPointerDown(eng::PointerEventData& eventData) override;
  void ActivePieceDrag(bool isActive);
  eng::Vec3 GetTrueSize() const;
  void UpdateImageScale();
  void CheckDonePiece();
  void DonePiece(bool isCheat);
  void ReturnPieceToScroll();

  // The strip slot size c and the picture size (pw, ph) for a sticker of w × h world units.
  static float SlotSize(float w, float h);
  static eng::Vec2 PictureSize(float w, float h);
  // The outline's size for the picture size.
  static eng::Vec2 OutlineSize(float w, float h, float ow, float oh, eng::Vec2 picture);
  // The outline's anchored offset below the picture for a picture height ph (rule 2.4).
  static eng::Vec2 OutlineOffset(float ph, float h);
  // The drop rule: the planar distance between piece and target (world units).
  static bool WithinDrop(eng::Vec3 piece, eng::Vec3 target);
  static float FlightSeconds(float distance);
  // The piece's centre in the level's world (through the camera).
  eng::Vec3 WorldPosition() const;

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 private:
  void ApplyOutlineFit();
  float StickerW() const;
  float StickerH() const;
  bool hasOutlineFit = false;
};

}  // namespace plv
