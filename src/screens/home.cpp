/*
 * Builds the home screen and leads from it into a level. UIHomeController starts the level list,
 * which copies the levels, works out cells per row from the screen width and answers the recycling
 * list's callbacks with rows. A row places its cells and hands each one a level, and a click on a
 * cell either starts that level or opens the preview pop-up. The chosen level and the preview flag
 * travel through GameConfig, so both are set before the scene change is requested. Sizes are
 * worked out in pixels and converted to canvas units where the list or a row needs them.
 */
#include "screens/home.h"

#include <cmath>

#include "core/config.h"
#include "core/date_time.h"
#include "core/game_config.h"
#include "core/game_controller.h"
#include "core/loading_panel.h"
#include "core/music_manager.h"
#include "core/services_bridge.h"
#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "screens/money_effect.h"
#include "screens/settings_popups.h"
#include "screens/shop_panel.h"

namespace plv {

REGISTER_COMPONENT(LevelButtonCellView);
REGISTER_COMPONENT(GridSimulate);
REGISTER_COMPONENT(LevelScrollController);
REGISTER_COMPONENT(UIHomeController);
REGISTER_COMPONENT(PreviewLevelPopUp);

namespace {
// Scene changes go through the loading panel; without one the request is logged and the current
// scene stays.
void GotoScene(const std::string& scene) {
  if (auto* panel = LoadingPanel::Instance())
    panel->GotoScene(scene, nullptr);
  else
    eng::Log::Error("Screens: no loading panel to change to " + scene);
}
}  // namespace

// ---- LevelButtonCellView ----

void LevelButtonCellView::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "levelText", levelText);
  reader.ReadRef(f, "levelImage", levelImage);
  reader.ReadRef(f, "tickCompletedImage", tickCompletedImage);
  reader.ReadRef(f, "playIcon", playIcon);
  reader.ReadRef(f, "lockIcon", lockIcon);
  reader.ReadRef(f, "processObject", processObject);
  reader.ReadRef(f, "processImage", processImage);
  reader.ReadRef(f, "processText", processText);
  reader.ReadRef(f, "levelNameText", levelNameText);
  reader.ReadRef(f, "playButton", playButton);
  reader.ReadRef(f, "levelBackgroundImage", levelBackgroundImage);
  reader.Read(f, "levelBackgroundSpritePlay", levelBackgroundSpritePlay);
  reader.Read(f, "levelBackgroundSpriteComplete", levelBackgroundSpriteComplete);
}

void LevelButtonCellView::Awake() {
  if (auto* b = playButton.get())
    b->onClick.AddListener(eng::Bind(this, &LevelButtonCellView::OnPlayButtonClicked));
  // The listener is kept in a member because OnDestroy must hand the same one back to the
  // dispatcher. Only the name is translated again, as the number does not depend on the language;
  // a cell without a level yet is skipped.
  languageListener = MakeListener(eng::Bind(this, [](LevelButtonCellView& c, const std::any&) {
    if (c.levelData)
      if (auto* t = c.levelNameText.get()) t->SetText(eng::Localization::Get(c.levelData->name));
  }));
  EventDispatcher::Instance()->RegisterListener(EventID::CHANGE_LANGUAGE, languageListener);
}

void LevelButtonCellView::OnDestroy() {
  // HasInstance is asked first because the dispatcher may already be gone while the scene is torn
  // down.
  if (EventDispatcher::HasInstance() && languageListener)
    EventDispatcher::Instance()->RemoveListener(EventID::CHANGE_LANGUAGE, languageListener);
}

// Runs again whenever the recycling list reuses the row for other levels, so each icon is switched
// both on and off here; one set only in the "on" case would linger from the previous level.
void LevelButtonCellView::SetData(const LevelData& data) {
  levelData = data;
  if (auto* t = levelText.get()) t->SetText(std::to_string(data.showId));
  levelStatus = UseProfile::GetLevelUnlockStatus(data.showId);
  // No level stays locked: a stored Lock becomes Unlock as soon as its cell is filled, and is
  // written back. Scrolling through the list can therefore change the saved profile.
  if (levelStatus == LevelStatus::Lock) {
    levelStatus = LevelStatus::Unlock;
    UseProfile::SetLevelUnlockStatus(data.showId, LevelStatus::Unlock);
  }
  if (auto* img = levelImage.get()) img->sprite = data.DemoSprite();
  if (auto* o = tickCompletedImage.get()) o->SetActive(levelStatus == LevelStatus::Completed);
  if (auto* o = playIcon.get()) o->SetActive(levelStatus == LevelStatus::Unlock);
  // After the step above the status cannot be Lock, so the icon is hidden unconditionally.
  if (auto* o = lockIcon.get()) o->SetActive(false);
  if (auto* t = levelNameText.get()) t->SetText(eng::Localization::Get(data.name));
  if (auto* bg = levelBackgroundImage.get()) {
    const eng::SpritePtr& wanted =
        levelStatus == LevelStatus::Unlock ? levelBackgroundSpritePlay : levelBackgroundSpriteComplete;
    // A background missing from the template leaves the image with the sprite it already has.
    if (wanted) bg->sprite = wanted;
  }
}

void LevelButtonCellView::OnPlayButtonClicked() {
  if (!levelData) return;
  // An unlocked level starts directly, while a completed one first asks through the pop-up whether
  // to preview or replay it.
  if (levelStatus == LevelStatus::Unlock) {
    if (auto* m = MusicManager::Current()) m->PlayClickSound();
    if (auto* config = GameConfig::Instance()) {
      config->isPreviewLevel = false;
      // GotoScene carries nothing but the scene's name, so the level has to be in GameConfig
      // before it is called.
      config->currentLevelData = levelData;
    }
    GotoScene(SceneName::GAME_PLAY);
  } else if (levelStatus == LevelStatus::Completed) {
    if (auto* m = MusicManager::Current()) m->PlayClickSound();
    if (auto* popup = PopUp<PreviewLevelPopUp>::Init()) popup->SetLevelData(*levelData);
  }
}

// ---- GridSimulate ----

void GridSimulate::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRefList(f, "rowCellViews", rowCellViews);
}

void GridSimulate::SetData(const std::vector<LevelData>& data, int startingIndex) {
  for (auto& c : rowCellViews)
    if (auto* cell = c.get()) cell->gameObject()->SetActive(false);
  for (size_t i = 0; i < rowCellViews.size(); ++i) {
    size_t index = static_cast<size_t>(startingIndex) + i;
    auto* cell = rowCellViews[i].get();
    // Cells past the last level stay hidden: with 7 levels and three cells a row, the row starting
    // at 6 fills its first cell, and indexes 7 and 8 are skipped. The sign needs its own test,
    // since a start of -1 cast to size_t wraps round and gives the valid index 0 for the second
    // cell.
    if (!cell || startingIndex < 0 || index >= data.size()) continue;
    cell->gameObject()->SetActive(true);
    cell->SetData(data[index]);
  }
}

void GridSimulate::LayoutCells(float side) {
  for (size_t i = 0; i < rowCellViews.size(); ++i) {
    auto* cell = rowCellViews[i].get();
    if (!cell) continue;
    auto* rt = cell->gameObject()->rectTransform();
    if (!rt) continue;
    // Anchored to the row's left edge at mid-height with a centred pivot, so anchoredPosition
    // below is the cell's centre measured from that edge.
    rt->anchorMin = rt->anchorMax = {0, 0.5f};
    rt->pivot = {0.5f, 0.5f};
    // A cell keeps the size it was drawn for and is scaled as a whole: its frame's borders,
    // picture and texts keep their proportions at three cells a row as at two.
    if (designSide <= 0) designSide = rt->sizeDelta.x > 0 ? rt->sizeDelta.x : side;
    // designSide is taken once, from the first cell laid out, and then shared by the whole row and
    // kept for later layouts. If the template gives no positive width, the first requested side
    // stands in and the scale starts at 1.
    rt->sizeDelta = {designSide, designSide};
    // A cell drawn 480 units wide and given a side of 360 gets a scale of 0.75.
    float k = side / designSide;
    rt->SetLocalScale({k, k, 1});
    // With a side of 360 the centres lie at 180, 540 and 900, so neighbours touch without a gap.
    rt->anchoredPosition = {side * (static_cast<float>(i) + 0.5f), 0};
  }
}

// ---- LevelScrollController ----

void LevelScrollController::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "scroller", scroller);
  reader.Read(f, "cellViewPrefab2", cellViewPrefab2);
  reader.Read(f, "cellViewPrefab3", cellViewPrefab3);
  reader.ReadRef(f, "mainCanvas", mainCanvas);
}

// The test is strict: a 1080-pixel screen still gets two cells. A 1200-pixel screen with a list
// 1100 pixels wide gets three of 366 (1100 / 3 = 366.67, truncated), so a row covers 1098 pixels
// and cannot exceed the list. A negative width gives side 0.
LevelScrollController::Layout LevelScrollController::ComputeLayout(float screenWidthPixels,
                                                                   float listWidthPixels) {
  Layout l;
  l.perRow = screenWidthPixels > 1080 ? 3 : 2;
  float side = l.perRow == 3 ? listWidthPixels / 3 : listWidthPixels * 0.5f;
  l.side = std::max(0, static_cast<int>(std::trunc(side)));
  return l;
}

int LevelScrollController::RowCount(int levels, int perRow) {
  if (levels <= 0 || perRow <= 0) return 0;
  // Division rounded up, so a partly filled last row counts: 7 levels at three a row give 9 / 3 =
  // 3, and 6 give 8 / 3 = 2.
  return (levels + perRow - 1) / perRow;
}

// The result is always above zero because callers divide by it. The assigned canvas wins, then the
// nearest one among the parents; with neither, a unit counts as one pixel.
float LevelScrollController::PixelsPerUnit() const {
  auto* canvas = mainCanvas.get();
  if (!canvas) canvas = GetComponentInParent<eng::Canvas>();
  float s = canvas ? canvas->scaleFactor() : 1;
  return s > 0 ? s : 1;
}

float LevelScrollController::ListWidthUnits() const {
  if (auto* list = scroller.get())
    if (auto* rt = list->gameObject()->rectTransform()) return rt->rect().w;
  return 0;
}

void LevelScrollController::LateUpdate() {
  auto* list = scroller.get();
  // initScreen is filled by InitSize, so nothing is laid out here before the first Init.
  if (!list || initScreen.x <= 0) return;
  eng::Vec2 screen = eng::Engine::ScreenSize();
  // Exact float comparison is enough, as both sides come from the same functions; an unchanged
  // window returns here without work.
  if (screen.x == initScreen.x && screen.y == initScreen.y && ListWidthUnits() == initListWidth) return;
  // The position is kept as a fraction, since row heights change with the layout: 3000 units of
  // content in a 1000-unit view scrolled by 500 gives 500 / 2000 = 0.25. It must be read before
  // Init, which reloads the list from the top. Content that fits the view gives 0.
  float range = list->ContentHeight() - list->gameObject()->rectTransform()->rect().h;
  float at = range > 0 ? list->scrollOffset() / range : 0;
  Init();
  list->ReloadData(at);
}

// Converts the list's width to pixels for the layout. At 1.2 pixels per unit, 900 units make 1080
// pixels; on a 1080-pixel screen that is two cells of 540, which GetCellViewSize returns as 450
// units. Rounding comes before the division because a width of 1079.9999 would otherwise halve and
// truncate to 539.
void LevelScrollController::InitSize() {
  float listWidthUnits = ListWidthUnits();
  initScreen = eng::Engine::ScreenSize();
  initListWidth = listWidthUnits;
  float ppu = PixelsPerUnit();
  Layout l = ComputeLayout(eng::Engine::ScreenSize().x, std::round(listWidthUnits * ppu));
  NumberOfCellsPerRow = l.perRow;
  cellSize = {static_cast<float>(l.side * l.perRow), static_cast<float>(l.side)};
}

void LevelScrollController::Init() {
  // The canvas is brought up to date first, because InitSize reads its scale factor and the list's
  // width.
  if (auto* canvas = mainCanvas.get()) canvas->UpdateRootRect();
  InitSize();
  // Without a controller or database the list is left empty rather than with levels from an
  // earlier call.
  _data.clear();
  if (auto* gc = GameController::Instance())
    if (gc->levelDatabase) _data = gc->levelDatabase->listLevelData;
  auto* list = scroller.get();
  if (!list) {
    eng::Log::Error("LevelScrollController: no recycling list; the level list stays empty");
    return;
  }
  // The callbacks stay with the list, which may call them after this component is destroyed. They
  // hold a checked reference instead of a bare pointer and then answer no cells, zero height or
  // null.
  eng::Ref<LevelScrollController> self(this);
  list->source.numberOfCells = [self] { return self ? self->GetNumberOfCells() : 0; };
  list->source.cellHeight = [self](int i) { return self ? self->GetCellViewSize(i) : 0.f; };
  list->source.cellForIndex = [self](int i, eng::GameObject* reuse,
                                     eng::Transform* parent) -> eng::GameObject* {
    return self ? self->GetCellView(i, reuse, parent) : nullptr;
  };
  list->ReloadData(0);
}

int LevelScrollController::GetNumberOfCells() const {
  return RowCount(static_cast<int>(_data.size()), NumberOfCellsPerRow);
}

float LevelScrollController::GetCellViewSize(int) const { return cellSize.y / PixelsPerUnit(); }

// Provides the row for one index, reusing the offered object where possible. The object's name,
// width, cell layout and contents are all set again, since a reused row may come from another
// index or another window size.
eng::GameObject* LevelScrollController::GetCellView(int dataIndex, eng::GameObject* reuse,
                                                    eng::Transform* parent) {
  GridSimulate* row = nullptr;
  // A reused row must have exactly the current number of cells. After a resize from two to three a
  // row, the old rows fail this test and new ones are made from the other template.
  auto fits = [this](GridSimulate* g) {
    return g && static_cast<int>(g->rowCellViews.size()) == NumberOfCellsPerRow;
  };
  if (reuse) row = reuse->GetComponent<GridSimulate>();
  if (!fits(row)) {
    const eng::TemplatePtr& tmpl = NumberOfCellsPerRow == 2 ? cellViewPrefab2 : cellViewPrefab3;
    if (!tmpl) {
      eng::Log::Error("LevelScrollController: no row template for " + std::to_string(NumberOfCellsPerRow) +
                      " cells");
      return nullptr;
    }
    eng::GameObject* object = eng::Instantiate(tmpl, parent);
    row = object ? object->GetComponent<GridSimulate>() : nullptr;
    if (!row) {
      // An object without a GridSimulate cannot be used as a row, so it is removed instead of
      // being left under the parent.
      if (object) eng::Destroy(object);
      eng::Log::Error("LevelScrollController: the row template holds no GridSimulate");
      return nullptr;
    }
  }
  eng::GameObject* object = row->gameObject();
  object->name = "Cell " + std::to_string(dataIndex);
  if (auto* rt = object->rectTransform()) {
    // Stretches the row across its parent's full width. Only the x values are touched; the
    // vertical placement is left to the list.
    rt->anchorMin.x = 0;
    rt->anchorMax.x = 1;
    rt->sizeDelta.x = 0;
    rt->anchoredPosition.x = 0;
  }
  row->LayoutCells(cellSize.y / PixelsPerUnit());
  // With three cells a row, row 2 starts at level index 6.
  row->SetData(_data, dataIndex * NumberOfCellsPerRow);
  return object;
}

// ---- UIHomeController ----

void UIHomeController::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  Singleton<UIHomeController>::Deserialize(f, reader);
  reader.ReadRef(f, "levelScrollController", levelScrollController);
  reader.ReadRef(f, "shopButton", shopButton);
  reader.ReadRef(f, "settingButton", settingButton);
}

void UIHomeController::OnAwake() {
  if (auto* b = shopButton.get())
    b->onClick.AddListener(eng::Bind(this, &UIHomeController::OnShopButtonClicked));
  if (auto* b = settingButton.get())
    b->onClick.AddListener(eng::Bind(this, &UIHomeController::OnSettingButtonClicked));
}

void UIHomeController::Start() { Init(); }

// The list is filled before the panel is told to activate the scene. The gift check is handed to
// the panel as a callback, so its fly-up belongs to the shown scene; without a panel it runs at
// once.
void UIHomeController::Init() {
  if (auto* list = levelScrollController.get()) list->Init();
  if (auto* panel = LoadingPanel::Instance())
    panel->ActiveScene([] { CheckDailyHintGift(); });
  else
    CheckDailyHintGift();
}

void UIHomeController::OnShopButtonClicked() {
  // The shop opens from the callback given to the ad call, not directly from the click.
  ServicesBridge::Ads().ShowInterstitialClick("open_shop_pop_up", [] { PopUp<ShopPanel>::Init(); });
}

void UIHomeController::OnSettingButtonClicked() { PopUp<SettingPopUp>::Init(); }

bool UIHomeController::CheckDailyHintGift() { return CheckDailyHintGift(DateTime::Now()); }

bool UIHomeController::CheckDailyHintGift(DateTime now) {
  DateTime last = UseProfile::LastDayLogin();
  // Calendar dates are compared, not elapsed hours: a login at 23:59 followed by one at 00:01
  // grants the gift again. The new time is stored straight away, so a second call on the same day
  // answers false.
  if (last.Date() == now.Date()) return false;
  UseProfile::SetLastDayLogin(now);
  UseProfile::AddHintItem(kDailyHints);
  eng::Color color =
      GameConfig::Instance() ? GameConfig::Instance()->blueColor : eng::Color{0.16f, 0.45f, 0.85f, 1};
  // The fly-up is only decoration: without an effects controller the hints are still granted and
  // the answer is still true.
  if (auto* effects = MoneyEffectController::Instance())
    effects->SpawnEffect_FlyUp({0, 1, 0}, Item::Hint, eng::Localization::Get("s_vip_member"), color);
  return true;
}

// ---- PreviewLevelPopUp ----

void PreviewLevelPopUp::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  PopUpBase::Deserialize(f, reader);
  reader.ReadRef(f, "levelImage", levelImage);
  reader.ReadRef(f, "closeButton", closeButton);
  reader.ReadRef(f, "previewButton", previewButton);
  reader.ReadRef(f, "replayButton", replayButton);
  reader.ReadRef(f, "levelText", levelText);
}

void PreviewLevelPopUp::Awake() {
  if (auto* b = previewButton.get())
    b->onClick.AddListener(eng::Bind(this, &PreviewLevelPopUp::OnPreviewButtonClicked));
  if (auto* b = replayButton.get())
    b->onClick.AddListener(eng::Bind(this, &PreviewLevelPopUp::OnReplayButtonClicked));
  if (auto* b = closeButton.get())
    b->onClick.AddListener(eng::Bind(this, &PreviewLevelPopUp::OnCloseButtonClicked));
}

// Called by the cell once Init has created the pop-up; until then the buttons have no level to
// pass on.
void PreviewLevelPopUp::SetLevelData(const LevelData& data) {
  levelData = data;
  if (auto* img = levelImage.get()) img->sprite = data.DemoSprite();
  if (auto* t = levelText.get()) t->SetText(eng::Localization::Get(data.name));
}

// Preview and replay both load the gameplay scene and differ only in the isPreviewLevel flag,
// which each sets explicitly so that no value from an earlier choice survives.
void PreviewLevelPopUp::OnPreviewButtonClicked() {
  if (auto* config = GameConfig::Instance()) {
    config->isPreviewLevel = true;
    if (levelData) config->currentLevelData = levelData;
  }
  // The action captures nothing, so it does not depend on the pop-up still existing when it runs.
  ClosePopUp([] { GotoScene(SceneName::GAME_PLAY); });
}

void PreviewLevelPopUp::OnReplayButtonClicked() {
  if (auto* config = GameConfig::Instance()) {
    config->isPreviewLevel = false;
    if (levelData) config->currentLevelData = levelData;
  }
  ClosePopUp([] { GotoScene(SceneName::GAME_PLAY); });
}

void PreviewLevelPopUp::OnCloseButtonClicked() {
  ServicesBridge::Ads().ShowInterstitialClick("close_preview_level_pop_up",
                                              eng::Bind(this, [](PreviewLevelPopUp& p) { p.ClosePopUp(); }));
}

}  // namespace plv
