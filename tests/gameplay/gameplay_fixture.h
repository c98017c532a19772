// Shared set-ups of the gameplay tests: plain sprites, levels built in code, recording twins of
// the pop-ups and analytics bridges, and the real gameplay scene on a headless world.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/game_config.h"
#include "core/level_data.h"
#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/hscroll_controller.h"
#include "gameplay/level.h"
#include "gameplay/popups_bridge.h"
#include "gameplay/services_bridge.h"
#include "gameplay/ui_game_controller.h"
#include "platform/render.h"
#include "support/test_world.h"

namespace gptest {

// A plain white sprite of w × h world units at 100 pixels per unit.
eng::SpritePtr MakeSprite(float w, float h);

struct RecordingPopups : plv::IGameplayPopups {
  int timeOut = 0, lastCount = -1, pause = 0, moreHint = 0, moreTime = 0, win = 0;
  void OpenTimeOut(int count) override { ++timeOut, lastCount = count; }
  void OpenPause() override { ++pause; }
  void OpenMoreHint() override { ++moreHint; }
  void OpenMoreTime() override { ++moreTime; }
  void OpenWin() override { ++win; }
};

struct RecordingAnalytics : plv::IGameplayAnalytics {
  std::vector<int> starts;
  std::vector<std::tuple<int, int, bool>> ends;
  void LogStartLevel(int id) override { starts.push_back(id); }
  void LogLevelEnd(int id, int seconds, bool success) override { ends.emplace_back(id, seconds, success); }
};

// Installs recording bridges and a stepped wall clock; puts everything back afterwards.
struct Bridges {
  std::shared_ptr<RecordingPopups> popups = std::make_shared<RecordingPopups>();
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  Bridges();
  ~Bridges();
};

// A run-time settings record that survives scene changes, holding one catalogue entry.
plv::GameConfig* MakeConfig(const plv::LevelData& data, bool preview = false);
plv::LevelData CatalogueEntry(int id);

// A level built in code: `layers` gives each layer's number of targets. Targets sit 4 units
// apart on a row per layer; stickers are w × h.
plv::Level* BuildLevel(const std::vector<int>& layers, float w = 1, float h = 1);

// Lifts a strip piece with an upward drag and drops it so that it lands on `world` (a point of
// the level), through the real input path; `whileHeld` runs once while the piece is held above
// its drop point. Answers whether the piece was lifted.
bool DragPieceTo(test::TestWorld& world, plv::Piece* piece, eng::Vec3 target, int finger = 0,
                 const std::function<void()>& whileHeld = {});
// Scrolls the strip with sideways drags until the piece is on screen.
void BringIntoView(test::TestWorld& world, plv::Piece* piece);
// Places every piece of the running level by scripted drags, in strip order, each on its own
// target once its layer shows. Answers the number placed.
int PlayToTheEnd(test::TestWorld& world, const std::function<void(int placed)>& afterEach = {});

struct SceneOptions {
  int width = 1080, height = 1920;
  int levelId = 1;
  bool preview = false;
  bool waitForPlay = true;
  std::string assetsRoot;
  std::function<void()> beforeScene;  // runs on the new world, before the scene loads
};

// The real gameplay scene with the real level of the catalogue, without the loading panel.
class GameplayWorld : public test::TestWorld {
 public:
  explicit GameplayWorld(const SceneOptions& options = {});
  ~GameplayWorld() override;
  plv::GamePlayController* gc() const { return plv::GamePlayController::Instance(); }
  plv::UIGameController* hud() const { return gc() ? gc()->uiGameController.get() : nullptr; }
  plv::HScrollController* strip() const { return hud() ? hud()->scrollController.get() : nullptr; }
  plv::CameraController* camera() const { return gc() ? gc()->cameraController.get() : nullptr; }
  plv::Level* level() const { return gc() ? gc()->currentLevel.get() : nullptr; }
  plv::ObjectTarget* Target(int id) const;
  plv::Piece* PieceOf(int id) const;
  bool DragPieceTo(plv::Piece* piece, eng::Vec3 world, int finger = 0);
  void BringIntoView(plv::Piece* piece);
  Bridges bridges;
  plv::GameConfig* config = nullptr;
};

}  // namespace gptest
