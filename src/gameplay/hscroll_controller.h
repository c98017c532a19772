// The piece strip: one piece per open target in random order, scrolled sideways, a piece
// lifted out by an upward drag (the piece, the tweezers and the wrong mark have their own
// files).
#pragma once
#include <functional>
#include <vector>

#include "gameplay/piece.h"
#include "gameplay/tweezers_controller.h"
#include "gameplay/wrong_image.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/template.h"
#include "platform/ui.h"

namespace plv {

class ObjectTarget;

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
  // Where MoveContentScr scrolls the content to bring a piece at x into view: back to the start
  // (the piece is within the first screen), to the piece, or to the content's far end.
  enum class Scroll { ToStart, ToPiece, ToEnd };
  static Scroll ScrollCase(float x, float W, float V);
  static float ScrollTarget(Scroll scrollCase, float x, float W, float left, float spacing, int cellWidth);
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
