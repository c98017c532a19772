// The UI toolkit: canvases, images, texts, buttons, canvas groups, layout groups, a content-
// size fitter, a horizontal scroll view, a vertical recycling list, and the event system.
//
// A root canvas fills the screen. Its RectTransform has the screen's size divided by the scale
// factor (reference 1080x1920), so children are laid out in reference units; on screen one
// reference unit is scaleFactor pixels. Overlay canvases draw above the world; camera canvases
// draw among the world's sorting layers.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/template.h"  // Json, before render.h

namespace eng {

class Material;  // material.h

class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases: sort on their own
  Vec2 referenceResolution{1080, 1920};
  // How the reference maps onto the screen. Fit: the whole reference shows on any shape (the
  // tighter side matches and the other gets extra room), so what is laid out for 1080x1920
  // is never cut off, on a tall phone or in a landscape window. Match: the blend below.
  enum class ScaleMode { FitReference, MatchWidthOrHeight };
  ScaleMode scaleMode = ScaleMode::FitReference;
  float matchWidthOrHeight = 0.5f;  // 0 width, 1 height (logarithmic blend); Match mode only

  bool isRootCanvas() const;
  float scaleFactor() const;  // screen pixels per canvas unit
  Canvas* rootCanvas() const;
  // Screen pixels <-> this canvas's root space: the root canvas's local space, in canvas units
  // with the origin at its pivot (the centre of the screen), as its children are placed.
  Vec2 ScreenToCanvas(Vec2 screen) const;
  Vec2 CanvasToScreen(Vec2 canvasPoint) const;
  // Sizes a root canvas to the screen now (the UI does it once a frame before layout).
  void UpdateRootRect();
  void Deserialize(const Json& fields, TemplateReader& reader) override;

 protected:
  void OnEnable() override;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  void Deserialize(const Json& fields, TemplateReader& reader) override;
};

// Base of drawn UI elements.
class Graphic : public Component {
 public:
  eng::Color color;
  bool raycastTarget = true;
  // Multiplied into `color` when drawing; buttons' colour transitions set it, so the tint
  // never overwrites the colour a screen gave the element.
  eng::Color tint{1, 1, 1, 1};
  // What images draw with beyond their picture (a shine, a scrolled texture): null for none.
  // Template field "material": a material file's path or the material inline (material.h).
  std::shared_ptr<Material> material;
  RectTransform* rectTransform() const;
  // The alpha after canvas groups above multiply in.
  float EffectiveAlpha() const;
  void Deserialize(const Json& fields, TemplateReader& reader) override;
  // Engine side: draws the element in screen pixels, with the canvas-group alpha folded in.
  virtual void DrawUI(Renderer& renderer, float groupAlpha);
  // Engine side: whether a screen point lies on the element (its rect by default).
  virtual bool HitTest(Vec2 screen) const;
};

class Image : public Graphic {
 public:
  void DrawUI(Renderer& renderer, float groupAlpha) override;
  enum class Type { Simple, Sliced, Filled, Tiled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  SpritePtr sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial: 0 bottom ...
  bool fillClockwise = true;
  float fillAmount = 1;
  bool preserveAspect = false;  // Simple and Filled: the picture fits inside the rect, centred
  bool coverAspect = false;     // Simple: the picture covers the rect, centred, its overflow cut
  float cornerRadius = 0;       // Simple: corners rounded off with this radius (canvas units)
  void SetNativeSize();         // size = sprite pixels (reference units)
  void Deserialize(const Json& fields, TemplateReader& reader) override;
};

struct ShapedText;  // text_shaper.h

class Text : public Graphic {
 public:
  enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
  std::string text;
  float fontSize = 48;        // reference units
  std::string font = "body";  // "body" or "display"
  Align alignment = Align::Center;
  bool wrap = true;
  bool bestFit = false;  // shrink to fit between minSize and fontSize
  float minSize = 16;
  bool bold = false;
  eng::Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline
  float outlineWidth = 0;
  // Best-fit texts of one group in one window (root canvas) are drawn at one size: the
  // largest every one of them fits at (peer button captions, the rows of a settings list).
  std::string sizeGroup;
  void SetText(const std::string& value) { text = value; }
  Vec2 PreferredSize() const;  // of the current text, unwrapped width
  void Deserialize(const Json& fields, TemplateReader& reader) override;
  void DrawUI(Renderer& renderer, float groupAlpha) override;
  // The language every text is shown in ("English", "Japanese", ... as in the language
  // files): its own font leads the fallback chain (Japanese kana and kanji from the Japanese
  // face, say) and it decides whether "display" texts use the display face. Texts reshape
  // when it changes.
  static void SetLanguage(const std::string& language);
  // The pixel size the text is drawn at now (after best fit), 0 before the first draw.
  int RenderedPixelSize() const { return shapedPixels; }
  // The largest pixel size at which the text fits its rect (its own font size at most).
  int FitPixels();
  // Where the last drawn picture of the text lies on screen (pixels, y up; outline included),
  // and how many of its characters no font has: what a look at the screen would find.
  Rect DrawnScreenRect() const;
  int MissingGlyphs() const;

 private:
  // The shaped picture is shared through the shaper's cache; a text keeps its own alive and
  // lets go of it when anything it was shaped from changes.
  std::shared_ptr<const ShapedText> shaped;
  std::string shapedKey;
  std::string fitKey;
  int fitPixels = 0;
  int shapedPixels = 0;
  Rect drawnQuad;  // local units, as last drawn

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// Clips its children's drawing and hits to its rectangle (scroll viewports).
class RectMask2D : public Component {
 public:
  void Deserialize(const Json& fields, TemplateReader& reader) override;
};

// Pointer events. Positions in screen pixels (y up).
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 delta;
  Vec2 pressPosition;
  bool dragging = false;
  bool eligibleForClick = true;
  Ref<GameObject> pointerPress;  // what received the down
  Ref<GameObject> pointerDrag;   // what receives the drag
  bool used = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

// A list of listeners that can be added, removed (by token) or cleared.
class ClickEvent {
 public:
  using Token = int;
  Token AddListener(std::function<void()> listener);
  void RemoveListener(Token token);
  void RemoveAllListeners();
  void Invoke();
  int ListenerCount() const { return static_cast<int>(listeners.size()); }

 private:
  std::vector<std::pair<Token, std::function<void()>>> listeners;
  Token next = 1;
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  ClickEvent onClick;
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;  // defaults to the Image on the same object
  eng::Color normalColor{1, 1, 1, 1}, pressedColor{0.78f, 0.78f, 0.78f, 1},
      disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  SpritePtr pressedSprite, disabledSprite;
  bool IsPressed() const { return pressed; }
  bool IsInteractable() const;  // own flag and every canvas group above
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void Deserialize(const Json& fields, TemplateReader& reader) override;

 protected:
  void LateUpdate() override;

 private:
  bool pressed = false;
  SpritePtr normalSprite;
};

class LayoutGroup : public Component {
 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  } padding;
  float spacing = 0;
  Text::Align childAlignment = Text::Align::TopLeft;
  // Lays out the children now (normally once a frame before drawing).
  virtual void LayoutNow() = 0;
  void Deserialize(const Json& fields, TemplateReader& reader) override;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  bool controlChildWidth = false, controlChildHeight = false;
  bool childForceExpandWidth = false, childForceExpandHeight = false;
  void LayoutNow() override;
  void Deserialize(const Json& fields, TemplateReader& reader) override;
};

class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 gridSpacing;
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount } constraint = Constraint::Flexible;
  int constraintCount = 2;
  void LayoutNow() override;
  void Deserialize(const Json& fields, TemplateReader& reader) override;
};

// Sizes its RectTransform to the preferred size of its layout group's content.
class ContentSizeFitter : public Component {
 public:
  bool horizontalFit = true, verticalFit = false;
  void FitNow();
  void Deserialize(const Json& fields, TemplateReader& reader) override;
};

// Horizontal (or vertical) scroll view over a content rect inside a viewport.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // defaults to this object's rect
  bool horizontal = true, vertical = false;
  enum class MovementType { Unrestricted, Elastic, Clamped } movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  Vec2 velocity;
  std::function<void(Vec2 normalized)> onValueChanged;

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);
  void StopMovement() { velocity = {}; }
  bool IsDragging() const { return dragging; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void Deserialize(const Json& fields, TemplateReader& reader) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  bool dragging = false;
  Vec2 dragStartContent, dragStartPointer;
  Vec2 lastPosition;      // content position at the last report
  bool reported = false;  // the first frame only records the position
};

// Vertical recycling list: only the rows that are visible exist; rows scrolled out are reused.
class RecyclingList : public Component,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
 public:
  struct Delegate {
    std::function<int()> numberOfCells;
    std::function<float(int index)> cellHeight;  // reference units
    // Fills (or makes, when `reuse` is null) the cell object for a row index.
    std::function<GameObject*(int index, GameObject* reuse, Transform* parent)> cellForIndex;
  };
  Delegate source;
  float spacing = 0;
  float paddingTop = 0, paddingBottom = 0;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float elasticity = 0.1f;

  void ReloadData(float normalizedScroll = 0);  // 0 top, 1 bottom
  float scrollOffset() const { return offset; }
  void SetScrollOffset(float offset);
  float ContentHeight() const;
  std::vector<GameObject*> VisibleCells() const;

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void Deserialize(const Json& fields, TemplateReader& reader) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Refresh();
  float offset = 0, velocity = 0;
  float dragStartY = 0, dragStartOffset = 0, lastOffset = 0;
  bool dragging = false;
  struct Row {
    int index;
    GameObject* cell;
  };
  std::vector<Row> rows;
  std::vector<GameObject*> spare;
};

// Delivers pointer events to UI elements (topmost first across canvases) and to world
// objects that want them. One per app; the engine runs it once a frame after input.
namespace EventSystem {
// Raycast: the topmost UI object under a screen point that has a raycast-target graphic and is
// not blocked by a canvas group; nullptr when the point hits no UI.
GameObject* RaycastUI(Vec2 screen);
bool IsPointerOverUI(Vec2 screen);
// Drag threshold in screen pixels (scaled for the display density).
float DragThreshold();
void SetDragThreshold(float pixels);
// Turns input off for everything (loading screens block with a full-screen blocker instead).
void SetEnabled(bool enabled);
bool Enabled();
void Process();  // engine side
}  // namespace EventSystem

}  // namespace eng
