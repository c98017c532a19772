// The home screen: the level list in a recycling grid of two or three cells a row, the shop
// and settings buttons, the daily hint gift, and the preview pop-up of a completed level.
#pragma once
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/event_dispatcher.h"
#include "core/level_data.h"
#include "core/singleton.h"
#include "core/use_profile.h"
#include "platform/object.h"
#include "platform/template.h"
#include "platform/ui.h"
#include "screens/popup.h"

namespace plv {

class LevelButtonCellView : public eng::Component {
 public:
  eng::Ref<eng::Text> levelText;
  eng::Ref<eng::Image> levelImage;
  eng::Ref<eng::GameObject> tickCompletedImage;
  eng::Ref<eng::GameObject> playIcon;
  eng::Ref<eng::GameObject> lockIcon;
  eng::Ref<eng::GameObject> processObject;
  eng::Ref<eng::Image> processImage;
  eng::Ref<eng::Text> processText;
  eng::Ref<eng::Text> levelNameText;
  eng::Ref<eng::Button> playButton;
  std::optional<LevelData> levelData;
  LevelStatus levelStatus = LevelStatus::Lock;
  eng::Ref<eng::Image> levelBackgroundImage;
  eng::SpritePtr levelBackgroundSpritePlay, levelBackgroundSpriteComplete;

  void SetData(const LevelData& data);
  void OnPlayButtonClicked();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Callback languageListener;
};

// A row of the level list.
class GridSimulate : public eng::Component {
 public:
  std::vector<eng::Ref<LevelButtonCellView>> rowCellViews;
  // Hides every cell, then fills those that have a level from `startingIndex` on.
  void SetData(const std::vector<LevelData>& data, int startingIndex);
  // Places the cells side by side, each `side` canvas units square.
  void LayoutCells(float side);
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 private:
  float designSide = 0;  // the cells' own side in their template
};

class LevelScrollController : public eng::Component {
 public:
  std::vector<LevelData> _data;
  eng::Ref<eng::RecyclingList> scroller;
  eng::TemplatePtr cellViewPrefab2, cellViewPrefab3;
  eng::Ref<eng::Canvas> mainCanvas;
  eng::Vec2 cellSize;  // pixels: x the row width, y the row height (= the cell side)
  int NumberOfCellsPerRow = 2;

  struct Layout {
    int perRow = 2;
    int side = 0;  // whole pixels
  };
  // Three cells a row on a screen wider than 1080 pixels, else two; the side is the list's
  // width in pixels divided among them, truncated to whole pixels.
  static Layout ComputeLayout(float screenWidthPixels, float listWidthPixels);
  static int RowCount(int levels, int perRow);

  void Init();
  void InitSize();
  int GetNumberOfCells() const;
  float GetCellViewSize(int dataIndex) const;  // canvas units
  eng::GameObject* GetCellView(int dataIndex, eng::GameObject* reuse, eng::Transform* parent);
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  // A window resize sizes the cells again at once, keeping the part of the list in view.
  void LateUpdate() override;

 private:
  float PixelsPerUnit() const;
  float ListWidthUnits() const;
  eng::Vec2 initScreen;
  float initListWidth = 0;
};

class UIHomeController : public Singleton<UIHomeController> {
 public:
  eng::Ref<LevelScrollController> levelScrollController;
  eng::Ref<eng::Button> shopButton, settingButton;
  static constexpr int kDailyHints = 10;

  void Init();
  void OnShopButtonClicked();
  void OnSettingButtonClicked();
  // Once per calendar day: 10 hints and the gift's fly-up. Answers whether it granted.
  static bool CheckDailyHintGift();
  static bool CheckDailyHintGift(DateTime now);
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void OnAwake() override;
  void Start() override;
};

class PreviewLevelPopUp : public PopUp<PreviewLevelPopUp> {
 public:
  static const char* ClassName() { return "PreviewLevelPopUp"; }
  std::optional<LevelData> levelData;
  eng::Ref<eng::Image> levelImage;
  eng::Ref<eng::Button> closeButton, previewButton, replayButton;
  eng::Ref<eng::Text> levelText;

  void SetLevelData(const LevelData& data);
  void OnPreviewButtonClicked();
  void OnReplayButtonClicked();
  void OnCloseButtonClicked();
  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
};

}  // namespace plv
