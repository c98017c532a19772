/*
 * Builds the worlds the gameplay tests run in and plays them through fed touch input. Some tests
 * get a small level made in code; others get the real scene, whose settings record and recording
 * bridges must be in place before it loads. The drag helpers work on any test world: a piece is
 * first scrolled into view, then lifted, carried and dropped, with frames stepped in between so
 * that the game sees each move. Bridges, clock and input are global state, so the destructors put
 * them back for the next test.
 */
#include "gameplay/gameplay_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/date_time.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace gptest {

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;

// Adding 0.5 before the cast rounds to the nearest pixel, so a float product just under a whole
// number doesn't lose one. A size of zero still gives a 1-pixel sprite.
eng::SpritePtr MakeSprite(float w, float h) {
  int pw = std::max(1, static_cast<int>(w * 100 + 0.5f)), ph = std::max(1, static_cast<int>(h * 100 + 0.5f));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, 0xFFFFFFFF);
  auto texture = eng::Texture::FromSurface(s, "test:" + std::to_string(pw) + "x" + std::to_string(ph));
  auto sprite = eng::Sprite::FromTexture(texture, 100);
  return sprite;
}

Bridges::Bridges() {
  plv::PopupsBridge::Set(popups);
  plv::GameplayServices::SetAnalytics(analytics);
  // The level-end seconds follow the stepped clock.
  plv::GamePlayController::Now() = [] {
    // The date is a fixed start plus the engine's own seconds, so measured level times don't
    // depend on the day or the speed of the machine.
    return plv::DateTime::FromParts(2025, 1, 1).AddSeconds(eng::Time::realtimeSinceStartup());
  };
}

// This sets the defaults, not what was installed before, so two of these must not overlap: the
// first to go would also remove the other's bridges.
Bridges::~Bridges() {
  plv::PopupsBridge::Set(nullptr);
  plv::GameplayServices::SetAnalytics(nullptr);
  plv::GamePlayController::Now() = [] { return plv::DateTime::Now(); };
}

// The record is marked to outlive scene loads because it is made before the gameplay scene, which
// reads it.
plv::GameConfig* MakeConfig(const plv::LevelData& data, bool preview) {
  auto* object = GameObject::Create("Config");
  eng::DontDestroyOnLoad(object);
  auto* config = object->AddComponent<plv::GameConfig>();
  config->currentLevelData = data;
  config->isPreviewLevel = preview;
  return config;
}

// A missing database or entry records a failure but doesn't stop the test; the caller then goes on
// with a default entry.
plv::LevelData CatalogueEntry(int id) {
  auto db = plv::LevelDatabase::Load("Data/LevelDatabase.json");
  auto entry = db ? db->FindById(id) : std::nullopt;
  EXPECT_TRUE(entry.has_value()) << "no catalogue entry " << id;
  return entry.value_or(plv::LevelData{});
}

// Ids run on across layers: {2, 1} gives targets 0 and 1 in the first layer and 2 in the second.
// Target 2 stands at (-6, 2), one row down.
plv::Level* BuildLevel(const std::vector<int>& layers, float w, float h) {
  auto* root = GameObject::Create("Level_Test");
  auto* level = root->AddComponent<plv::Level>();
  int id = 0;
  for (size_t li = 0; li < layers.size(); ++li) {
    auto* layerObject = GameObject::Create("Layer_" + std::to_string(li), root->transform());
    auto* layer = layerObject->AddComponent<plv::LayerTarget>();
    level->layerTargets.emplace_back(layer);
    for (int k = 0; k < layers[li]; ++k, ++id) {
      auto* t = GameObject::Create("ObjectTarget_" + std::to_string(id), layerObject->transform());
      t->transform()->SetPosition(
          {-6.f + 4.f * static_cast<float>(k), 6.f - 4.f * static_cast<float>(li), 0});
      auto* target = t->AddComponent<plv::ObjectTarget>();
      target->id = id;
      layer->objectTargets.emplace_back(target);
      auto* sticker = GameObject::Create("Sticker", t->transform());
      auto* sr = sticker->AddComponent<eng::SpriteRenderer>();
      sr->sprite = MakeSprite(w, h);
      // Steps of 5 keep neighbours apart: target 0 uses 10 for the sticker, 9 for the shadow and 8
      // for the highlight, and target 1 uses 15, 14 and 13.
      sr->sortingOrder = 10 + 5 * id;
      sticker->SetActive(false);
      auto* shadow = GameObject::Create("Shadow", t->transform());
      auto* sh = shadow->AddComponent<eng::SpriteRenderer>();
      sh->sprite = sr->sprite;
      sh->color = {0, 0, 0, 0.5f};
      sh->sortingOrder = sr->sortingOrder - 1;
      auto* glow = GameObject::Create("Highlight", shadow->transform());
      auto* gl = glow->AddComponent<eng::SpriteRenderer>();
      gl->sprite = sr->sprite;
      gl->color = {1, 1, 0, 0};
      gl->sortingOrder = sr->sortingOrder - 2;
      target->sticker.Reset(sr);
      target->shadow.Reset(sh);
      target->stickerOutline = MakeSprite(w + 0.2f, h + 0.2f);
      // Only the first layer's targets start active; the layer objects themselves stay on.
      if (li > 0) t->SetActive(false);
    }
  }
  return level;
}

GameplayWorld::GameplayWorld(const SceneOptions& o)
    : TestWorld([&] {
        test::TestWorldOptions w;
        w.width = o.width;
        w.height = o.height;
        w.render = false;
        w.assetsRoot = o.assetsRoot;
        return w;
      }()) {
  // The order matters: the record must exist, and the caller's hook must have run, before the
  // scene loads.
  config = MakeConfig(CatalogueEntry(o.levelId), o.preview);
  if (o.beforeScene) o.beforeScene();
  eng::SceneManager::LoadScene("GameplayScene");
  StepFrames(1);
  // A preview stays in Loading and never reaches Playing, so the state waited for depends on the
  // mode.
  if (o.waitForPlay)
    WaitUntil(
        [this] {
          return gc() &&
                 gc()->gameState ==
                     (config->isPreviewLevel ? plv::StateGame::Loading : plv::StateGame::Playing) &&
                 level();
        },
        120, "the level starts");
}

GameplayWorld::~GameplayWorld() { eng::Input::Reset(); }

plv::ObjectTarget* GameplayWorld::Target(int id) const {
  if (!level()) return nullptr;
  for (auto* t : level()->AllTargets())
    if (t->id == id) return t;
  return nullptr;
}

plv::Piece* GameplayWorld::PieceOf(int id) const {
  if (!strip()) return nullptr;
  for (auto& p : strip()->currentPieces)
    if (p && p->id == id) return p.get();
  return nullptr;
}

// The prefix is needed because the member of the same name hides the free function.
void GameplayWorld::BringIntoView(plv::Piece* piece) { gptest::BringIntoView(*this, piece); }

bool GameplayWorld::DragPieceTo(plv::Piece* piece, Vec3 world, int finger) {
  return gptest::DragPieceTo(*this, piece, world, finger);
}

// At a width of 1080 the piece must lie between about 151 and 929. One further left gets a drag of
// about 400 to the right from mid-screen, then 30 frames to settle before it is measured again.
// After 12 tries it gives up without a failure.
void BringIntoView(test::TestWorld& w, plv::Piece* piece) {
  if (!piece) return;
  Vec2 screen = eng::Engine::ScreenSize();
  float margin = screen.x * 0.14f;
  for (int attempt = 0; attempt < 12; ++attempt) {
    float x = piece->transform()->position().x;
    if (x > margin && x < screen.x - margin) return;
    // A sideways drag on the strip, away from the piece's side.
    float y = piece->transform()->position().y;
    float dx = (x < margin ? 0.37f : -0.37f) * screen.x;
    Vec2 from{screen.x * 0.5f, y};
    w.Drag(from, from + Vec2{dx, 0}, 12, 3);
    w.StepFrames(30);
  }
}

bool DragPieceTo(test::TestWorld& w, plv::Piece* piece, Vec3 world, int finger,
                 const std::function<void()>& whileHeld) {
  if (!piece) return false;
  // A hint's camera move would shift the drop point under the finger: wait for the camera.
  if (auto* gc = plv::GamePlayController::Instance())
    if (auto* camera = gc->cameraController.get())
      for (int i = 0; i < 120 && !camera->canDrag; ++i) w.StepFrames(1);
  BringIntoView(w, piece);
  auto* cam = eng::Camera::main();
  Vec2 s = eng::Engine::ScreenSize();
  // Distances below are in units of a 1080 × 1920 screen; at 540 × 960 this is 0.5.
  float px = std::min(s.x / 1080.f, s.y / 1920.f);
  Vec2 start = piece->transform()->position().xy();
  eng::Input::FeedDown(finger, start);
  w.StepFrames(1);
  // Straight up out of the strip: past the drag threshold, within 70 degrees of up.
  for (int i = 1; i <= 6; ++i) {
    eng::Input::FeedMove(finger, start + Vec2{0, 12.f * i * px});
    w.StepFrames(1);
  }
  // Read while the finger is still down. It tells only that the piece left the strip, not that the
  // drop landed, so callers check isDone as well.
  bool lifted = piece->isDragging;
  // The held piece floats above the finger, so the finger aims 300 units below the target: for a
  // target at screen height 1200 it stops at 900.
  Vec2 goal = cam->WorldToScreenPoint(world) - Vec2{0, 300 * px};
  // The lift ended 6 × 12 = 72 units up, and the carry starts from there, so the finger doesn't
  // jump.
  Vec2 from = start + Vec2{0, 72 * px};
  for (int i = 1; i <= 20; ++i) {
    eng::Input::FeedMove(finger, Vec2::Lerp(from, goal, static_cast<float>(i) / 20));
    w.StepFrames(1);
  }
  w.StepFrames(45);  // the piece settles above the finger
  if (whileHeld) whileHeld();
  eng::Input::FeedUp(finger, goal);
  w.StepFrames(2);
  return lifted;
}

int PlayToTheEnd(test::TestWorld& w, const std::function<void(int placed)>& afterEach) {
  int placed = 0;
  // The limit covers every pass, including waits for a layer and failed drops, so a stuck level
  // ends the loop with a smaller count.
  for (int guard = 0; guard < 200; ++guard) {
    auto* gc = plv::GamePlayController::Instance();
    auto* strip = plv::HScrollController::Current();
    if (!gc || !strip || strip->currentPieces.empty()) break;
    // The first piece in strip order whose layer is showing.
    plv::Piece* next = nullptr;
    for (auto& p : strip->currentPieces)
      if (p && p->objectTarget && p->objectTarget->gameObject()->activeInHierarchy()) {
        next = p.get();
        break;
      }
    if (!next) {
      w.StepFrames(10);  // the next layer fades in after the last effect
      continue;
    }
    if (DragPieceTo(w, next, next->objectTarget->transform()->position()) && next->isDone) {
      ++placed;
      if (afterEach) afterEach(placed);
    } else {
      // The failure isn't fatal: the loop goes on, and a piece that is still first in the strip is
      // tried again.
      ADD_FAILURE() << "piece " << next->id << " was not placed";
      w.StepSeconds(1);
    }
  }
  return placed;
}

}  // namespace gptest
