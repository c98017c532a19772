// The piece strip and dragging: one piece per open target in random order, lifted
// with the tweezers by an upward drag, following a point above the finger, placed within 1.5
// world units of its target or sent back with the wrong mark.
//
// The HUD is an overlay canvas, whose world space is screen pixels: a piece's "world position"
// is a screen point, and it meets the level's world through the gameplay camera.
#pragma once
#include <functional>
#include <vector>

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

class TweezersController : public eng::Component {
 public:
  eng::Ref<eng::RectTransform> front, back;
  void SetInPiece(Piece* piece);
  void SetTweezersPosition(Piece* piece);
  void SetOutPiece();
  // (a, b) of rule 12.2 for a true size t and the piece's own rect size s: the tips on the
  // picture's upper-left quarter point (see the .cpp for why).
  static eng::Vec2 Offsets(eng::Vec2 t, eng::Vec2 s);
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

class WrongImage : public eng::Component {
 protected:
  void OnEnable() override;
};

class HScrollController : public eng::Component,
                          public eng::IBeginDragHandler,
                          public eng::IDragHandler,
                          public eng::IEndDragHandler {
 public:
  eng::Ref<eng::ScrollRect> scroll;
  eng::Ref<Piece> currentClickScroll;
  eng::Ref<eng::RectTransform> parentElement;
  eng::Ref<eng::RectTransform> parentDrag;
  eng::Ref<eng::Camera> camera;
  bool canDrag = false;
  eng::Vec2 startPoint;
  eng::Ref<eng::HorizontalLayoutGroup> horizontalLayoutGroup;
  eng::Ref<eng::ContentSizeFitter> contentSizeFitter;
  eng::TemplatePtr piecePrefab;
  std::vector<eng::Ref<Piece>> currentPieces;
  int totalPieceCount = 0;
  eng::Ref<eng::Text> pieceCountInScrollText;
  eng::Ref<eng::RectTransform> handTransform;  // unused by play; kept with the strip's fields
  int cellWidth = 270;

  // The strip of the running level (the HUD's), or nullptr.
  static HScrollController* Current();

  void Init();
  void CreatePiecesInScroll();
  void ShufflePieces();
  void SetPieceCountInScrollText(int currentPieceCount);
  void SetHorizontalAndContentSize(bool isActive);
  void PiecesInitState();
  void OnBeginDrag(eng::PointerEventData& eventData) override;
  void OnDrag(eng::PointerEventData& eventData) override;
  void OnEndDrag(eng::PointerEventData& eventData) override;
  static void ActiveDrag(int index);
  static void ReturnScroll(int index, std::function<void()> actionReturnDone);
  void RemovePiece(Piece* piece);
  Piece* GetOnePieceNotDone() const;
  void MoveContentScr(int param, std::function<void()> callback);
  void CompleteOnePiece();

  // The lift test of rule 5: |d|² > 0.5 and the angle between d and straight up below 70°.
  static bool IsLiftGesture(eng::Vec2 d);
  // Which of MoveContentScr's three cases applies (1, 2 or 3) and its target content x.
  static int ScrollCase(float x, float W, float V);
  static float ScrollTarget(int scrollCase, float x, float W, float left, float spacing, int cellWidth);
  // The piece lifted now, or nullptr.
  Piece* LiftedPiece() const;
  // The finger that lifted the piece.
  int dragFinger = 0;

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace plv
