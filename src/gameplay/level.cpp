/*
 * Carries a level's progress from its start to the win. An arriving piece enters at
 * ObjectTarget::PlayEffect, which takes a running number from Level::CheckCompletePiece and starts
 * an effect. When that ends, OnEffectEnd shows the placed look and hands the number to
 * Level::CompletePiece, which counts down the layer, opens the next one or wins the game.
 * Level::Init has to come first, because it sets the counters these steps share. Validate checks
 * the asset rules the steps rely on, and ResetId numbers targets in a way that meets its id rules.
 */
#include "gameplay/level.h"

#include <algorithm>
#include <set>

#include "core/game_config.h"
#include "core/level_data.h"
#include "core/music_manager.h"
#include "gameplay/gameplay_access.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/hscroll_controller.h"
#include "gameplay/sticker_effect.h"
#include "gameplay/ui_game_controller.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace plv {

REGISTER_COMPONENT(ObjectTarget);
REGISTER_COMPONENT(LayerTarget);
REGISTER_COMPONENT(Level);

// With no default case, compilers can warn when a new enumerator has no name here. The "?" answers
// a value outside the enum, such as one cast from the integer 7.
const char* ToString(StateGame state) {
  switch (state) {
    case StateGame::Loading: return "Loading";
    case StateGame::Playing: return "Playing";
    case StateGame::Win: return "Win";
    case StateGame::Lose: return "Lose";
    case StateGame::Pause: return "Pause";
  }
  return "?";
}

// ---- ObjectTarget ----

void ObjectTarget::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.Read(f, "id", id);
  reader.ReadRef(f, "sticker", sticker);
  reader.ReadRef(f, "shadow", shadow);
  reader.ReadRef(f, "animation", animation);
  reader.Read(f, "stickerOutline", stickerOutline);
  reader.Read(f, "isDone", isDone);
  reader.Read(f, "completeSound", completeSound);
}

eng::SpriteRenderer* ObjectTarget::Highlight() const {
  eng::SpriteRenderer* s = shadow.get();
  if (!s || s->transform()->childCount() == 0) return nullptr;
  return s->transform()->GetChild(0)->gameObject()->GetComponent<eng::SpriteRenderer>();
}

// The piece is counted at once, but its layer moves on only in OnEffectEnd. The callback keeps its
// own number because another piece may arrive while this effect plays: two quick arrivals can hold
// 4 and 5, and each reports its own.
void ObjectTarget::PlayEffect() {
  isDone = true;
  Level* level = GetComponentInParent<Level>();
  auto* gc = GamePlayController::Instance();
  // A target with no Level among its parents uses the level being played. With neither, the piece
  // count stays 0.
  if (!level && gc) level = gc->currentLevel.get();
  int pieceCount = level ? level->CheckCompletePiece() : 0;
  if (eng::SpriteRenderer* highlight = Highlight()) {
    // A hint's endless blink must not outlive the target's open state.
    eng::Tweens::Kill(highlight);
    highlight->gameObject()->SetActive(false);
  }
  auto done = eng::Bind(this, [pieceCount](ObjectTarget& t) { t.OnEffectEnd(pieceCount); });
  StickerEffect* effect = nullptr;
  if (gc && gc->stickerEffect) {
    eng::GameObject* copy = eng::Instantiate(gc->stickerEffect, transform()->position());
    effect = copy ? copy->GetComponent<StickerEffect>() : nullptr;
    // A copy without a StickerEffect could never call done, so it is removed and the timed branch
    // below finishes the placement.
    if (copy && !effect) eng::Destroy(copy);
  }
  if (effect) {
    effect->PlayEffect(this, 1.0f, done);
  } else {
    // No effect template (tests of the model alone): the placement still takes its second.
    eng::Tweens::DelayedCall(1.0f, done)->SetTarget(this);
  }
}

void ObjectTarget::OnEffectEnd(int pieceCount) {
  if (auto* s = shadow.get()) s->gameObject()->SetActive(false);
  if (auto* a = animation.get()) {
    a->SetActive(true);
  } else if (auto* s = sticker.get()) {
    s->gameObject()->SetActive(true);
  }
  if (auto* gc = GamePlayController::Instance()) gc->CheckAndShowZoomTut();
  Level* level = GetComponentInParent<Level>();
  if (!level)
    if (auto* gc = GamePlayController::Instance()) level = gc->currentLevel.get();
  if (level) level->CompletePiece(this, pieceCount);
  if (completeSound) {
    // The lambda holds its own clip pointer and not this target, so it reads nothing from the
    // target when it runs.
    eng::AudioClipPtr clip = completeSound;
    eng::Tweens::DelayedCall(
        0.5f,
        [clip] {
          if (auto* music = MusicManager::Current())
            music->PlayOneShot(clip, MusicManager::SourceAudio::Effect);
        },
        true)
        ->SetTarget(this);
  }
}

void ObjectTarget::ShowObjectTarget() {
  gameObject()->SetActive(true);
  if (auto* s = shadow.get()) {
    // Without this reset the fade would start from whatever alpha the shadow had before.
    s->color.a = 0;
    eng::Tweens::Fade(s, 0.5f, 0.5f);
  }
}

// Ends in the same look as OnEffectEnd but touches no counter, HUD or sound; PreviewLevel does its
// own counting. The target itself is switched on too, because targets of later layers start
// inactive.
void ObjectTarget::DoneObjectFromUserData() {
  isDone = true;
  if (auto* s = shadow.get()) s->gameObject()->SetActive(false);
  if (auto* a = animation.get()) {
    a->SetActive(true);
  } else if (auto* s = sticker.get()) {
    s->gameObject()->SetActive(true);
  }
  gameObject()->SetActive(true);
}

// ---- LayerTarget ----

void LayerTarget::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRefList(f, "objectTargets", objectTargets);
}

// ---- Level ----

void Level::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRefList(f, "layerTargets", layerTargets);
  // Init overwrites these three counters, so the values from the level file last only until then.
  reader.Read(f, "currentLayerIndex", currentLayerIndex);
  reader.Read(f, "objectTargetInLayerCount", objectTargetInLayerCount);
  reader.Read(f, "totalPieceDone", totalPieceDone);
}

// Counts list entries, empty references included, so it can exceed the size of AllTargets, which
// skips them. Validate refuses a level with such gaps.
int Level::TargetCount() const {
  int n = 0;
  for (auto& layer : layerTargets)
    if (auto* l = layer.get()) n += l->Count();
  return n;
}

std::vector<ObjectTarget*> Level::AllTargets() const {
  std::vector<ObjectTarget*> out;
  for (auto& layer : layerTargets)
    if (auto* l = layer.get())
      for (auto& t : l->objectTargets)
        if (auto* target = t.get()) out.push_back(target);
  return out;
}

int Level::TotalSticker() const {
  auto* config = GameConfig::Instance();
  if (config && config->currentLevelData && config->currentLevelData->totalSticker > 0)
    return config->currentLevelData->totalSticker;
  // At least 1, because Progress divides by it: a level without targets gives 0 / 1 = 0 and not 0
  // / 0.
  return std::max(1, TargetCount());
}

namespace {
float Progress(int done, int total) {
  // The casts keep the fraction: 3 of 12 gives 0.25, where integer division would give 0.
  return eng::Mathf::Clamp01(static_cast<float>(done) / static_cast<float>(total));
}
}  // namespace

using gameplay::Hud;

void Level::Init() {
  totalPieceDone = 0;
  currentLayerIndex = 0;
  objectTargetInLayerCount = layerTargets.empty() || !layerTargets[0] ? 0 : layerTargets[0]->Count();
  auto* config = GameConfig::Instance();
  // The preview runs after the counters are set, since it counts on from them, and before the HUD
  // call, so that the first progress shown includes it.
  if (config && config->isPreviewLevel) PreviewLevel();
  if (auto* hud = Hud()) hud->SetLevelProcess(true, Progress(totalPieceDone, TotalSticker()), nullptr);
}

// Steps through the layers with the same counters as play. Layers of 3 and 2 targets end with
// totalPieceDone at 5 and currentLayerIndex at 2, one past the last layer.
void Level::PreviewLevel() {
  for (size_t i = 0; i < layerTargets.size(); ++i) {
    if (auto* layer = layerTargets[i].get())
      for (auto& t : layer->objectTargets) {
        if (auto* target = t.get()) target->DoneObjectFromUserData();
        --objectTargetInLayerCount;
        ++totalPieceDone;
      }
    ++currentLayerIndex;
    if (currentLayerIndex < static_cast<int>(layerTargets.size())) {
      objectTargetInLayerCount =
          layerTargets[currentLayerIndex] ? layerTargets[currentLayerIndex]->Count() : 0;
      // The next turn of the loop marks these targets as placed, which hides the shadows that have
      // just begun to fade in.
      ShowNextLayer();
    }
  }
}

void Level::ShowNextLayer() {
  if (currentLayerIndex < 0 || currentLayerIndex >= static_cast<int>(layerTargets.size())) return;
  if (auto* layer = layerTargets[currentLayerIndex].get())
    for (auto& t : layer->objectTargets)
      if (auto* target = t.get()) {
        // A target already placed keeps its finished look.
        if (target->isDone) continue;
        target->ShowObjectTarget();
      }
}

// Runs on arrival, while this piece is still part of objectTargetInLayerCount, hence the minus 1.
// With one target left in the last layer, 1 - 1 is 0 and OnLastArrival is called, one effect
// earlier than WinGame. The result includes this piece: in normal play the first arrival gets 1.
int Level::CheckCompletePiece() {
  if (objectTargetInLayerCount - 1 <= 0 && currentLayerIndex >= static_cast<int>(layerTargets.size()) - 1) {
    eng::Log::Info("All layers completed!");
    if (auto* gc = GamePlayController::Instance()) gc->OnLastArrival();
  }
  return ++totalPieceDone;
}

// The layer count drops only here, after the effect. With layers of 3 and 2 targets, the third
// call brings it to 0, moves the index from 0 to 1 and sets the count to 2; the fifth call finds
// no further layer and wins.
void Level::CompletePiece(ObjectTarget* objectTarget, int pieceCount) {
  --objectTargetInLayerCount;
  if (objectTargetInLayerCount <= 0) {
    if (currentLayerIndex < static_cast<int>(layerTargets.size()) - 1) {
      ++currentLayerIndex;
      objectTargetInLayerCount =
          layerTargets[currentLayerIndex] ? layerTargets[currentLayerIndex]->Count() : 0;
      ShowNextLayer();
    } else if (auto* gc = GamePlayController::Instance()) {
      gc->WinGame();
    }
  }
  // The bar and the strip text use pieceCount and not totalPieceDone, which may already include
  // pieces whose effects are still playing.
  if (auto* hud = Hud()) {
    hud->SetLevelProcess(false, Progress(pieceCount, TotalSticker()), objectTarget);
    if (auto* strip = hud->scrollController.get()) strip->SetPieceCountInScrollText(pieceCount);
  }
}

void Level::SetShadowValue(float value) {
  for (ObjectTarget* t : AllTargets())
    if (auto* s = t->shadow.get()) s->color = {0, 0, 0, value};
}

// Rebuilds each layer's list from its direct children, so their hierarchy order becomes the play
// order. Ids run on across layers: 3 and 2 targets get 0 to 2 and 3 to 4, unique and ascending as
// Validate requires. Children without an ObjectTarget are left out and use up no number.
void Level::ResetId() {
  int number = 0;
  for (auto& layerRef : layerTargets) {
    LayerTarget* layer = layerRef.get();
    if (!layer) continue;
    layer->objectTargets.clear();
    eng::Transform* t = layer->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      eng::GameObject* child = t->GetChild(i)->gameObject();
      auto* target = child->GetComponent<ObjectTarget>();
      if (!target) continue;
      target->id = number;
      layer->objectTargets.emplace_back(target);
      child->name = "ObjectTarget_" + std::to_string(number);
      ++number;
    }
  }
}

namespace {
bool HasPixels(const eng::SpriteRenderer* r) {
  return r && r->sprite && r->sprite->texture && r->sprite->rect.w > 0 && r->sprite->rect.h > 0;
}
}  // namespace

// The order of the checks matters: each pointer is tested before a later check reads through it,
// as with the shadow before its highlight.
std::string Level::Validate(const LevelData* data) const {
  if (layerTargets.empty()) return "it has no layer";
  std::set<int> seen;
  int lastId = 0;
  bool first = true;
  int count = 0;
  for (size_t li = 0; li < layerTargets.size(); ++li) {
    LayerTarget* layer = layerTargets[li].get();
    std::string where = "layer " + std::to_string(li);
    if (!layer) return where + " is missing";
    // ShowObjectTarget activates only the target, so under an inactive layer it would stay
    // inactive in the hierarchy and Piece::CheckDonePiece would refuse the drop.
    if (!layer->gameObject()->activeSelf())
      return where + " is inactive, so its targets could never take a piece";
    if (layer->objectTargets.empty()) return where + " has no target";
    for (size_t ti = 0; ti < layer->objectTargets.size(); ++ti) {
      ObjectTarget* t = layer->objectTargets[ti].get();
      if (!t) return where + ", target " + std::to_string(ti) + " is missing";
      std::string name = "target " + std::to_string(t->id) + " (" + t->gameObject()->name + ")";
      // Ids 0, 2, 2 stop here, while 0, 2, 1 stop at the order check below. The first flag lets
      // the first id be any number, even a negative one.
      if (seen.count(t->id)) return "id " + std::to_string(t->id) + " is not unique";
      if (!first && t->id <= lastId)
        return "ids are not ascending in play order (" + std::to_string(t->id) + " after " +
               std::to_string(lastId) + ")";
      seen.insert(t->id);
      lastId = t->id;
      first = false;
      if (!t->sticker) return name + " has no sticker";
      if (!HasPixels(t->sticker.get())) return name + " has a sticker without a picture";
      if (!t->shadow) return name + " has no shadow";
      if (!HasPixels(t->shadow.get())) return name + " has a shadow without a picture";
      eng::SpriteRenderer* highlight = t->Highlight();
      if (!highlight) return name + " has no hint highlight (the shadow's first child)";
      if (!HasPixels(highlight)) return name + " has a hint highlight without a picture";
      if (t->stickerOutline && (t->stickerOutline->rect.w <= 0 || t->stickerOutline->rect.h <= 0))
        return name + " has an empty outline picture";
      bool active = t->gameObject()->activeSelf();
      // Init does not show layer 0, so its targets have to be active in the asset already.
      if (li == 0 && !active) return name + " of layer 0 is inactive";
      // A target that is active too early could take its piece, and CompletePiece would then count
      // it against the layer in play.
      if (li > 0 && active)
        return name + " of layer " + std::to_string(li) + " is active before its layer is shown";
      ++count;
    }
  }
  // A mismatch would skew the progress: with a totalSticker of 10 and 12 targets, the bar would be
  // full with two targets still open.
  if (data && data->totalSticker != count)
    return "the catalogue's totalSticker is " + std::to_string(data->totalSticker) + " but the level has " +
           std::to_string(count) + " targets";
  return "";
}

}  // namespace plv
