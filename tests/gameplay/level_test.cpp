// The counters of the layer progression and the two-step win, the preview, the
// authoring tools and the asset rules a level must meet before play.
#include <gtest/gtest.h>

#include <memory>

#include "core/music_manager.h"
#include "core/use_profile.h"
#include "gameplay/gameplay_fixture.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "support/overlay_assets.h"

namespace {

using namespace gptest;
using plv::StateGame;

// The level model with a controller that does not load anything.
struct ModelWorld : test::TestWorld {
  Bridges bridges;
  plv::GameConfig* config;
  plv::GamePlayController* gc;
  plv::Level* level;
  // Builds a level with one layer for each number in layers and that many targets in it, then
  // leaves it in Playing. Tests can then place a target by calling PlayEffect directly, with no
  // dragging.
  ModelWorld(const std::vector<int>& layers, int totalSticker = -1)
      : TestWorld([] {
          test::TestWorldOptions o;
          o.render = false;
          return o;
        }()) {
    plv::LevelData data;
    data.id = 900;
    data.showId = 5;
    int count = 0;
    for (int n : layers) count += n;
    // A negative count means the catalogue should agree with the level, so {2, 1} gives 3. Zero or
    // more is taken as it is, which allows a deliberate mismatch.
    data.totalSticker = totalSticker < 0 ? count : totalSticker;
    config = MakeConfig(data);
    auto* object = eng::GameObject::Create("Controller");
    gc = object->AddComponent<plv::GamePlayController>();
    gc->autoInit = false;
    level = BuildLevel(layers);
    gc->currentLevel.Reset(level);
    level->Init();
    gc->gameState = StateGame::Playing;
    StepFrames(1);
  }
  // Searches the targets of all layers, hidden ones included, so a test can reach a target before
  // its layer shows. An unknown id gives null.
  plv::ObjectTarget* T(int id) {
    for (auto* t : level->AllTargets())
      if (t->id == id) return t;
    return nullptr;
  }
};

// Separates the two steps by time: arrival sets the state to Win, but won becomes true only when
// the effect of about 1 s has ended. The checks at 0.9 s and 1.1 s bracket that moment.
TEST(GameplayLevel, OneLayerOneTargetWinsInTwoSteps) {
  ModelWorld w({1});
  w.T(0)->PlayEffect();
  // Arrival: the state is Win at once, the count is up, nothing else of the win yet.
  EXPECT_EQ(w.gc->gameState, StateGame::Win);
  EXPECT_EQ(w.level->totalPieceDone, 1);
  // Still 1, because the layer's counter falls at the end of an effect and not at arrival. It is 0
  // once the win has run.
  EXPECT_EQ(w.level->objectTargetInLayerCount, 1);
  EXPECT_FALSE(w.gc->won);
  w.StepSeconds(0.9);
  EXPECT_FALSE(w.gc->won);
  w.StepSeconds(0.2);
  EXPECT_TRUE(w.gc->won);
  EXPECT_EQ(w.level->objectTargetInLayerCount, 0);
  EXPECT_TRUE(w.T(0)->sticker->gameObject()->activeSelf());
  EXPECT_FALSE(w.T(0)->shadow->gameObject()->activeSelf());
}

// The loop runs over order and reads gaps and winAtArrival at the same index, so the three vectors
// must have the same length.
struct ProgressionCase {
  const char* name;
  std::vector<int> layers;
  std::vector<int> order;    // ids placed, in order
  std::vector<double> gaps;  // seconds before each placement
  // True when the arriving target is the last one still counted in the last layer. With {2} and a
  // 0.3 s gap, the first effect is still running when target 1 arrives, so the counter is still 2
  // and the win state has to wait.
  std::vector<bool> winAtArrival;
  double winAfter;  // seconds after the last placement when WinGame has run
};

TEST(GameplayLevel, ProgressionTable) {
  // In the first case the arrivals fall at 0, 0.3 and 1.5 s. The effects of layer 0 end at about
  // 1.0 and 1.3 s, so target 2 is showing when it is placed. Its win is due at about 2.5 s, just
  // before the final check at 2.55 s.
  const ProgressionCase cases[] = {
      {"two layers, the last alone", {2, 1}, {0, 1, 2}, {0, 0.3, 1.2}, {false, false, true}, 1.05},
      {"two overlapping last arrivals", {2}, {0, 1}, {0, 0.3}, {false, false}, 1.05},
      {"three single layers", {1, 1, 1}, {0, 1, 2}, {0, 1.2, 1.2}, {false, false, true}, 1.05},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModelWorld w(c.layers);
    for (size_t i = 0; i < c.order.size(); ++i) {
      w.StepSeconds(c.gaps[i]);
      plv::ObjectTarget* t = w.T(c.order[i]);
      ASSERT_TRUE(t);
      ASSERT_TRUE(t->gameObject()->activeInHierarchy()) << "target " << c.order[i] << " is not showing";
      // Brings any other state back to Playing but keeps Win. A win declared too early therefore
      // survives to the check after PlayEffect and fails it, instead of being wiped out here.
      w.gc->gameState = w.gc->gameState == StateGame::Win ? StateGame::Win : StateGame::Playing;
      t->PlayEffect();
      EXPECT_EQ(w.gc->gameState == StateGame::Win, c.winAtArrival[i]) << "arrival " << i;
      EXPECT_EQ(w.level->totalPieceDone, static_cast<int>(i) + 1);
    }
    EXPECT_FALSE(w.gc->won);
    w.StepSeconds(c.winAfter);
    EXPECT_TRUE(w.gc->won);
    EXPECT_EQ(w.gc->gameState, StateGame::Win);
    // The index stays on the last layer after a played win, 1 for {2, 1}. Only the preview moves
    // it one past the end.
    EXPECT_EQ(w.level->currentLayerIndex, static_cast<int>(c.layers.size()) - 1);
  }
}

TEST(GameplayLevel, NextLayerFadesInAfterTheLastEffect) {
  ModelWorld w({1, 2});
  plv::ObjectTarget* next = w.T(1);
  EXPECT_FALSE(next->gameObject()->activeSelf());
  w.T(0)->PlayEffect();
  w.StepSeconds(0.5);
  EXPECT_FALSE(next->gameObject()->activeSelf()) << "the layer shows only after the 1 s effect";
  w.StepSeconds(0.55);
  EXPECT_TRUE(next->gameObject()->activeSelf());
  EXPECT_EQ(w.level->currentLayerIndex, 1);
  EXPECT_EQ(w.level->objectTargetInLayerCount, 2);
  // The layer has been showing for only about 0.05 s, so its fade up to 0.5 has barely begun. A
  // layer that appeared at full strength would fail here.
  EXPECT_LT(next->shadow->color.a, 0.2f);
  w.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(next->shadow->color.a, 0.5f);
}

TEST(GameplayLevel, PreviewMarksEverythingDone) {
  ModelWorld w({2, 3, 1});
  // The constructor has already run Init in normal mode. The flag must be set before the second
  // call, which has to start the counters afresh: 2 + 3 + 1 gives 6 pieces done.
  w.config->isPreviewLevel = true;
  // A state other than Playing, so the last check can tell that marking all pieces done does not
  // set off a win.
  w.gc->gameState = StateGame::Loading;
  w.level->Init();
  EXPECT_EQ(w.level->currentLayerIndex, 3);
  EXPECT_EQ(w.level->totalPieceDone, 6);
  EXPECT_EQ(w.level->objectTargetInLayerCount, 0);
  for (auto* t : w.level->AllTargets()) {
    EXPECT_TRUE(t->isDone);
    EXPECT_TRUE(t->gameObject()->activeSelf());
    EXPECT_TRUE(t->sticker->gameObject()->activeSelf());
    EXPECT_FALSE(t->shadow->gameObject()->activeSelf());
  }
  EXPECT_EQ(w.gc->gameState, StateGame::Loading);
}

TEST(GameplayLevel, ArrivalKillsTheHighlightBlink) {
  ModelWorld w({2});
  eng::SpriteRenderer* glow = w.T(0)->Highlight();
  ASSERT_TRUE(glow);
  // Loops without end, so the tween cannot have finished by itself when the check after PlayEffect
  // finds it gone.
  eng::Tweens::Fade(glow, 1, 0.5f)->SetLoops(-1, eng::LoopType::Yoyo);
  w.StepFrames(2);
  EXPECT_TRUE(eng::Tweens::IsTweening(glow));
  w.T(0)->PlayEffect();
  EXPECT_FALSE(eng::Tweens::IsTweening(glow));
  EXPECT_FALSE(glow->gameObject()->activeSelf());
}

// Renumbering takes the layers in order and carries the count on, so layer 1 starts at 2. If the
// decoration used up a number, the ids would be 0, 1, 2, 4.
TEST(GameplayLevel, ResetIdSkipsChildrenWithoutTargetAndCountsOn) {
  ModelWorld w({2, 2});
  // A decoration between the targets of layer 1 takes no number.
  auto* deco = eng::GameObject::Create("Decoration", w.level->layerTargets[1]->transform());
  deco->transform()->SetSiblingIndex(1);
  // Moves the ids to 40 to 43, so the expected 0 to 3 can only come from ResetId and not from how
  // the level was built.
  for (auto* t : w.level->AllTargets()) t->id = 40 + t->id;
  w.level->ResetId();
  std::vector<int> ids;
  std::vector<std::string> names;
  for (auto* t : w.level->AllTargets()) {
    ids.push_back(t->id);
    names.push_back(t->gameObject()->name);
  }
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(names, (std::vector<std::string>{"ObjectTarget_0", "ObjectTarget_1", "ObjectTarget_2",
                                             "ObjectTarget_3"}));
  EXPECT_EQ(w.level->layerTargets[1]->Count(), 2);
  w.level->SetShadowValue(0.7f);
  for (auto* t : w.level->AllTargets()) EXPECT_EQ(t->shadow->color, (eng::Color{0, 0, 0, 0.7f}));
}

// Each row but the valid one breaks a {2, 1} level in one way. Some breaks upset a second rule
// too: clearing layer 1 leaves 2 targets against a total of 3, and the duplicate id gives 0, 1, 0,
// which is not ascending either. The expected fragment fixes which rule is reported.
TEST(GameplayLevel, ValidationNamesTheFirstProblem) {
  struct Case {
    const char* name;
    std::function<void(plv::Level&)> spoil;
    int totalSticker;
    const char* reason;  // fragment; "" means valid
  };
  // The row for ascending ids gives 0, 7, 2: all different, but falling from layer 0 to layer 1,
  // so the order has to hold across layers.
  const Case cases[] = {
      {"valid", [](plv::Level&) {}, 3, ""},
      {"no layer", [](plv::Level& l) { l.layerTargets.clear(); }, 3, "no layer"},
      {"empty layer", [](plv::Level& l) { l.layerTargets[1]->objectTargets.clear(); }, 3,
       "layer 1 has no target"},
      {"ids not unique", [](plv::Level& l) { l.layerTargets[1]->objectTargets[0]->id = 0; }, 3, "not unique"},
      {"ids not ascending", [](plv::Level& l) { l.layerTargets[0]->objectTargets[1]->id = 7; }, 3,
       "not ascending"},
      {"no sticker", [](plv::Level& l) { l.layerTargets[0]->objectTargets[0]->sticker.Reset(); }, 3,
       "has no sticker"},
      {"no shadow", [](plv::Level& l) { l.layerTargets[0]->objectTargets[1]->shadow.Reset(); }, 3,
       "has no shadow"},
      {"no highlight",
       [](plv::Level& l) {
         // The highlight is the shadow's first child. It has to be destroyed at once, because
         // Validate runs before another frame and would still find it after a deferred destroy.
         auto* s = l.layerTargets[0]->objectTargets[0]->shadow.get();
         eng::DestroyImmediate(s->transform()->GetChild(0)->gameObject());
       },
       3, "no hint highlight"},
      {"sticker without picture",
       [](plv::Level& l) { l.layerTargets[0]->objectTargets[0]->sticker->sprite = nullptr; }, 3,
       "sticker without a picture"},
      {"totalSticker mismatch", [](plv::Level&) {}, 4, "totalSticker is 4 but the level has 3"},
      {"later layer shown early",
       [](plv::Level& l) { l.layerTargets[1]->objectTargets[0]->gameObject()->SetActive(true); }, 3,
       "active before its layer is shown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModelWorld w({2, 1});
    c.spoil(*w.level);
    plv::LevelData data;
    data.totalSticker = c.totalSticker;
    std::string why = w.level->Validate(&data);
    // The valid row needs its own branch: searching for an empty fragment succeeds in any string,
    // so the other branch would accept any error text.
    if (std::string(c.reason).empty()) {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
  }
}

TEST(GameplayLevel, EveryShippedLevelPassesValidation) {
  test::TestWorldOptions o;
  o.render = false;
  test::TestWorld world(o);
  auto db = plv::LevelDatabase::Load("Data/LevelDatabase.json");
  ASSERT_TRUE(db);
  ASSERT_FALSE(db->listLevelData.empty());
  for (const auto& entry : db->listLevelData) {
    SCOPED_TRACE("level " + std::to_string(entry.id));
    auto tmpl = eng::LoadTemplate(plv::GamePlayController::LevelKey(entry.id));
    ASSERT_TRUE(tmpl);
    eng::GameObject* root = eng::Instantiate(tmpl);
    ASSERT_TRUE(root);
    auto* level = root->GetComponent<plv::Level>();
    ASSERT_TRUE(level);
    // The level is checked as loaded, without Init, against its own catalogue entry. EXPECT lets
    // the loop go on, so one run reports the broken rules of several levels.
    EXPECT_EQ(level->Validate(&entry), "");
    eng::DestroyImmediate(root);
  }
}

}  // namespace

namespace {

// A small level of one layer and two targets: target 0 has an animation to show once placed,
// target 1 a complete sound. No shipped level has either.
const char* const kAnimatedLevel = R"({
 "name": "Level_2", "active": true,
 "components": [{"type": "Level", "layerTargets": [{"ref": "Layer_0", "component": "LayerTarget"}]}],
 "children": [{
  "name": "Layer_0", "active": true,
  "components": [{"type": "LayerTarget", "objectTargets": [
    {"ref": "Layer_0/ObjectTarget_0", "component": "ObjectTarget"},
    {"ref": "Layer_0/ObjectTarget_1", "component": "ObjectTarget"}]}],
  "children": [
   {"name": "ObjectTarget_0", "active": true, "transform": {"position": [-2.5, 1, 0]},
    "components": [{"type": "ObjectTarget", "id": 0,
      "sticker": {"ref": "Layer_0/ObjectTarget_0/Sticker", "component": "SpriteRenderer"},
      "shadow": {"ref": "Layer_0/ObjectTarget_0/Shadow", "component": "SpriteRenderer"},
      "animation": {"ref": "Layer_0/ObjectTarget_0/Animation"},
      "stickerOutline": "Levels/Level_1/meadow_outline.png"}],
    "children": [
     {"name": "Sticker", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "Levels/Level_1/meadow.png", "order": 10}]},
     {"name": "Animation", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "Levels/Level_1/meadow.png", "order": 10}]},
     {"name": "Shadow", "active": true, "components": [{"type": "SpriteRenderer", "sprite": "Levels/Level_1/meadow_shadow.png", "color": [0, 0, 0, 0.5], "order": 9}],
      "children": [{"name": "Highlight", "active": true, "components": [{"type": "SpriteRenderer", "sprite": "Levels/Level_1/meadow_glow.png", "color": [1, 1, 0, 0], "order": 8}]}]}]},
   {"name": "ObjectTarget_1", "active": true, "transform": {"position": [2.5, -1, 0]},
    "components": [{"type": "ObjectTarget", "id": 1,
      "sticker": {"ref": "Layer_0/ObjectTarget_1/Sticker", "component": "SpriteRenderer"},
      "shadow": {"ref": "Layer_0/ObjectTarget_1/Shadow", "component": "SpriteRenderer"},
      "completeSound": "Sounds/Beep.ogg",
      "stickerOutline": "Levels/Level_1/meadow_outline.png"}],
    "children": [
     {"name": "Sticker", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "Levels/Level_1/meadow.png", "order": 20}]},
     {"name": "Shadow", "active": true, "components": [{"type": "SpriteRenderer", "sprite": "Levels/Level_1/meadow_shadow.png", "color": [0, 0, 0, 0.5], "order": 19}],
      "children": [{"name": "Highlight", "active": true, "components": [{"type": "SpriteRenderer", "sprite": "Levels/Level_1/meadow_glow.png", "color": [1, 1, 0, 0], "order": 18}]}]}]}
  ]}]
})";

// Matches on part of the clip's path, so "Beep" counts Sounds/Beep.ogg. Each event adds 1 or 0 to
// n.
int PlaysOf(const eng::RecordingAudioDevice& audio, const std::string& clip) {
  int n = 0;
  for (auto& e : audio.events) n += e.what == "play" && e.clip.find(clip) != std::string::npos;
  return n;
}

// Both placed by dragging their pieces: the animated target shows its animation and keeps the
// sticker hidden; the sounding one plays its sound once, 0.5 s after its effect ends.
TEST(GameplayLevel, AnimationAndCompleteSoundOfAPlacedTarget) {
  test::OverlayAssets assets;
  assets.Write("Levels/Level_2.prefab", kAnimatedLevel);
  assets.Write("Data/LevelDatabase.json",
               R"({"listLevelData": [{"id": 2, "showId": 2, "demoImage": "Levels/Level_2/demo.png",
    "totalSticker": 2, "name": "s_level_name_2", "backgroundId": 1, "playTime": 150}]})");
  eng::RecordingAudioDevice* audio = nullptr;
  SceneOptions o;
  o.levelId = 2;
  o.assetsRoot = assets.dir;
  // Runs while the world is being built, ahead of the scene, so the device and the music manager
  // are in place before play. The captured audio pointer stays null until then.
  o.beforeScene = [&] {
    auto device = std::make_unique<eng::RecordingAudioDevice>();
    // Taken before the move below, which hands the device to the engine; audio only observes it.
    audio = device.get();
    eng::Engine::SetAudio(std::move(device));
    auto* object = eng::GameObject::Create("Music");
    eng::DontDestroyOnLoad(object);  // as the game controller's is
    auto* source =
        eng::GameObject::Create("EffectSource", object->transform())->AddComponent<eng::AudioSource>();
    object->AddComponent<plv::MusicManager>()->effectSource.Reset(source);
  };
  GameplayWorld w(o);
  ASSERT_EQ(w.level()->TargetCount(), 2);
  plv::ObjectTarget* animated = w.Target(0);
  plv::ObjectTarget* sounding = w.Target(1);
  ASSERT_TRUE(animated && sounding && animated->animation);

  ASSERT_TRUE(w.DragPieceTo(w.PieceOf(0), animated->transform()->position()));
  ASSERT_TRUE(w.WaitUntil([&] { return animated->animation->activeSelf(); }, 180, "the animation shows"));
  EXPECT_FALSE(animated->sticker->gameObject()->activeSelf()) << "the animation stands in for the sticker";
  EXPECT_FALSE(animated->shadow->gameObject()->activeSelf());
  // Twice the 0.5 s delay of a complete sound, so a wrongly played one would be recorded by now.
  w.StepSeconds(1);
  EXPECT_EQ(PlaysOf(*audio, "Beep"), 0) << "a target without a sound plays none";

  ASSERT_TRUE(w.DragPieceTo(w.PieceOf(1), sounding->transform()->position()));
  // The sticker becoming active marks the end of the effect and is the zero point of the frame
  // count below.
  ASSERT_TRUE(
      w.WaitUntil([&] { return sounding->sticker->gameObject()->activeSelf(); }, 180, "the effect ends"));
  int frames = 0;
  // The limit of 120 frames turns a missing sound into a failed check instead of an endless loop.
  while (PlaysOf(*audio, "Beep") == 0 && frames < 120) {
    w.StepFrames(1);
    ++frames;
  }
  // At 60 frames a second 0.5 s is 30 frames; one frame either way is allowed.
  EXPECT_NEAR(frames, 30, 1) << "the sound follows the effect by 0.5 s";
  w.StepSeconds(1);
  EXPECT_EQ(PlaysOf(*audio, "Beep"), 1) << "once";
}

}  // namespace
