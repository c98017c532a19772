// UI components read from object templates, references included.
#include "platform/log.h"
#include "platform/template.h"
#include "platform/ui_test_world.h"

namespace eng::test {
namespace {

// Feeds JSON object templates through ParseTemplate and then Instantiate, and compares the fields
// of the resulting components with the values written in the JSON. The first test walks one screen
// with nested children, references between objects and enumerations given by name; the second
// feeds an enumeration name that does not exist. The JSON and the expectations are a pair, so a
// value changed in one must be changed in the other. No frame is stepped in between, so the fields
// are seen as instantiation left them.
const char* kScreen = R"({
  "name": "Canvas",
  "rect": {"size": [1080, 1920]},
  "components": [
    {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "sortingLayerName": "Default", "sortingOrder": 7},
    {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false, "interactable": false}
  ],
  "children": [
    {"name": "Button", "rect": {"size": [300, 120]},
     "components": [
       {"type": "Image", "color": "#FF8000", "imageType": "Sliced", "raycastTarget": true},
       {"type": "Button", "transition": "SpriteSwap", "interactable": false, "targetGraphic": {"ref": "Button/Label", "component": "Text"}}
     ],
     "children": [
       {"name": "Label", "rect": {"size": [280, 100]},
        "components": [{"type": "Text", "text": "Play", "fontSize": 60, "font": "display", "alignment": "TopRight",
                        "wrap": false, "bestFit": true, "minSize": 20, "bold": true,
                        "outlineColor": [0, 0, 0, 1], "outlineWidth": 3}]}
     ]},
    {"name": "Bar", "rect": {"size": [600, 40]},
     "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25, "fillOrigin": 2, "preserveAspect": true}]},
    {"name": "Strip", "rect": {"size": [1000, 300]},
     "components": [
       {"type": "RectMask2D"},
       {"type": "ScrollRect", "content": {"ref": "Strip/Content"}, "horizontal": true, "vertical": false,
        "movementType": "Clamped", "elasticity": 0.2, "inertia": false, "decelerationRate": 0.5}
     ],
     "children": [
       {"name": "Content", "rect": {"size": [100, 300]},
        "components": [
          {"type": "HorizontalLayoutGroup", "padding": [10, 20, 30, 40], "spacing": 12, "childAlignment": "Center"},
          {"type": "ContentSizeFitter", "horizontalFit": true, "verticalFit": false}
        ]}
     ]},
    {"name": "Loading", "rect": {"size": [600, 40]},
     "components": [{"type": "Image", "fillMethod": "Horizontal", "fillAmount": 0}]},
    {"name": "Grid", "rect": {"size": [500, 500]},
     "components": [{"type": "GridLayoutGroup", "cellSize": [120, 80], "spacing": [5, 6], "constraint": "FixedColumnCount", "constraintCount": 3}]},
    {"name": "List", "rect": {"size": [500, 500]},
     "components": [{"type": "RecyclingList", "spacing": 4, "paddingTop": 8, "paddingBottom": 9, "elasticity": 0.3}]}
  ]
})";

// The ASSERTs stop the test before a null template, root or canvas is dereferenced. Find takes
// paths from the instantiated root and leaves out the root's own name: the label is
// "Button/Label", not "Canvas/Button/Label".
TEST_F(UiWorld, EveryUiComponentReadsItsTemplateFields) {
  auto tmpl = ParseTemplate("test:screen", kScreen);
  ASSERT_TRUE(tmpl);
  GameObject* root = Instantiate(tmpl);
  ASSERT_TRUE(root);
  auto* canvas = root->GetComponent<Canvas>();
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->renderMode, Canvas::RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->sortingOrder, 7);
  auto* group = root->GetComponent<CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(group->interactable);

  GameObject* b = root->transform()->Find("Button")->gameObject();
  auto* image = b->GetComponent<Image>();
  // Two hex digits make one channel: FF is 255 and gives 1, 80 is 128 and gives 128/255, 00 gives
  // 0. The string has no alpha digits, and alpha comes out as 1.
  EXPECT_EQ(image->color, (Color{1, 128 / 255.f, 0, 1}));
  EXPECT_EQ(image->type, Image::Type::Sliced);
  auto* button = b->GetComponent<Button>();
  EXPECT_EQ(button->transition, Button::Transition::SpriteSwap);
  EXPECT_FALSE(button->interactable);
  auto* label = root->transform()->Find("Button/Label")->gameObject()->GetComponent<Text>();
  // The ref path starts at the template's root, not at the Button that holds it, and "component"
  // picks the Text on that object. Comparing pointers proves that the reference reached this
  // instance's own label, a child of the button.
  EXPECT_EQ(button->targetGraphic.get(), label);
  EXPECT_EQ(label->text, "Play");
  EXPECT_FLOAT_EQ(label->fontSize, 60);
  EXPECT_EQ(label->font, "display");
  EXPECT_EQ(label->alignment, Text::Align::TopRight);
  EXPECT_FALSE(label->wrap);
  EXPECT_TRUE(label->bestFit);
  EXPECT_FLOAT_EQ(label->minSize, 20);
  EXPECT_TRUE(label->bold);
  EXPECT_EQ(label->outlineColor, (Color{0, 0, 0, 1}));
  EXPECT_FLOAT_EQ(label->outlineWidth, 3);

  auto* bar = root->transform()->Find("Bar")->gameObject()->GetComponent<Image>();
  EXPECT_EQ(bar->type, Image::Type::Filled);
  EXPECT_EQ(bar->fillMethod, Image::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
  // The origin is a plain number in the JSON, while the method beside it is given by name.
  EXPECT_EQ(bar->fillOrigin, 2);
  EXPECT_TRUE(bar->preserveAspect);

  auto* loading = root->transform()->Find("Loading")->gameObject()->GetComponent<Image>();
  EXPECT_EQ(loading->type, Image::Type::Filled);  // a fill without a type is a filled bar
  EXPECT_FLOAT_EQ(loading->fillAmount, 0);

  GameObject* strip = root->transform()->Find("Strip")->gameObject();
  EXPECT_TRUE(strip->GetComponent<RectMask2D>());
  auto* scroll = strip->GetComponent<ScrollRect>();
  // This ref names no component, and the field then holds the RectTransform of the object at that
  // path.
  EXPECT_EQ(scroll->content.get(), root->transform()->Find("Strip/Content")->gameObject()->rectTransform());
  EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
  EXPECT_FLOAT_EQ(scroll->elasticity, 0.2f);
  EXPECT_FALSE(scroll->inertia);
  EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.5f);
  GameObject* content = root->transform()->Find("Strip/Content")->gameObject();
  auto* row = content->GetComponent<HorizontalLayoutGroup>();
  // The padding array runs left, right, top, bottom. Four different numbers make a swapped pair of
  // sides show up here.
  EXPECT_FLOAT_EQ(row->padding.left, 10);
  EXPECT_FLOAT_EQ(row->padding.right, 20);
  EXPECT_FLOAT_EQ(row->padding.top, 30);
  EXPECT_FLOAT_EQ(row->padding.bottom, 40);
  EXPECT_FLOAT_EQ(row->spacing, 12);
  EXPECT_EQ(row->childAlignment, Text::Align::Center);
  auto* fitter = content->GetComponent<ContentSizeFitter>();
  EXPECT_TRUE(fitter->horizontalFit);
  EXPECT_FALSE(fitter->verticalFit);

  auto* grid = root->transform()->Find("Grid")->gameObject()->GetComponent<GridLayoutGroup>();
  EXPECT_EQ(grid->cellSize, (Vec2{120, 80}));
  // For the grid, "spacing" is a pair and lands in gridSpacing; for the row above and the list
  // below the same key is a single number.
  EXPECT_EQ(grid->gridSpacing, (Vec2{5, 6}));
  EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
  EXPECT_EQ(grid->constraintCount, 3);
  auto* list = root->transform()->Find("List")->gameObject()->GetComponent<RecyclingList>();
  EXPECT_FLOAT_EQ(list->spacing, 4);
  EXPECT_FLOAT_EQ(list->paddingTop, 8);
  EXPECT_FLOAT_EQ(list->paddingBottom, 9);
  EXPECT_FLOAT_EQ(list->elasticity, 0.3f);
}

TEST_F(UiWorld, UnknownEnumerationNamesAreReportedAndKeepTheDefault) {
  // The capture has to exist before ParseTemplate, so that the report is caught whether it is
  // logged while parsing or while instantiating.
  LogCapture capture;
  auto tmpl = ParseTemplate("test:bad", R"({"name": "C", "rect": {}, "components": [
      {"type": "Canvas"}, {"type": "Image", "imageType": "Wobbly"}]})");
  // A bad name is not fatal: the template still parses and the object is still built.
  ASSERT_TRUE(tmpl);
  GameObject* root = Instantiate(tmpl);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetComponent<Image>()->type, Image::Type::Simple);
  // The message has to carry both the field and the rejected value, which is what leads back to
  // the bad entry in a template.
  EXPECT_TRUE(capture.Contains("\"imageType\" has an unknown value \"Wobbly\""));
}

}  // namespace
}  // namespace eng::test
