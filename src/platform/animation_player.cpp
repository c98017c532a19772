// The named-animation player: our stand-in for skeletal animation. An animation is code that
// starts tweens on the object's parts and answers how long it runs; the player sequences them.
#include "platform/animation_player.h"

#include "platform/log.h"
#include "platform/render.h"
#include "platform/template.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace eng {

REGISTER_COMPONENT(AnimationPlayer);

void AnimationPlayer::Define(const std::string& name, Builder builder) {
  // Defining a name again replaces its builder. A run in progress keeps the tweens it has, but a
  // loop takes the new builder at its next restart.
  animations[name] = std::move(builder);
}

bool AnimationPlayer::Has(const std::string& name) const { return animations.count(name) > 0; }

TweenPtr AnimationPlayer::Track(TweenPtr tween) {
  // Held weakly, so this list does not keep a finished tween alive. A null tween is handed back
  // unrecorded.
  if (tween) tracked.push_back(tween);
  return tween;
}

void AnimationPlayer::KillTracked() {
  // Moved out first, so whatever a Kill sets off cannot change the list being walked.
  auto doomed = std::move(tracked);
  tracked.clear();
  for (auto& weak : doomed)
    if (auto t = weak.lock())
      if (t->IsActive()) t->Kill();
}

// Callers check Has first: for an unknown name animations[name] would add an empty builder, and
// calling that throws. The old tweens are killed before the builder runs, because it fills the
// same list with its own.
void AnimationPlayer::Start(const std::string& name, bool loop) {
  KillTracked();
  current = name;
  currentLoops = loop;
  float length = animations[name](*this);
  remaining = length > 0 ? length : 0;
}

void AnimationPlayer::Play(const std::string& name, bool loop) {
  if (!Has(name)) {
    Log::Warning("animation: " + (gameObject() ? gameObject()->name : std::string("?")) +
                 " has no animation " + name);
    return;
  }
  // Reached only for a known name, so a misspelt one leaves the current animation and its queue
  // running.
  queue.clear();
  Start(name, loop);
}

void AnimationPlayer::Queue(const std::string& name, bool loop) {
  if (!Has(name)) {
    Log::Warning("animation: " + (gameObject() ? gameObject()->name : std::string("?")) +
                 " has no animation " + name);
    return;
  }
  if (current.empty()) {
    Start(name, loop);
    return;
  }
  queue.emplace_back(name, loop);
}

// Ends everything without calling onComplete. The parts stay in whatever pose the killed tweens
// had reached.
void AnimationPlayer::Stop() {
  queue.clear();
  KillTracked();
  current.clear();
  currentLoops = false;
  remaining = 0;
}

void AnimationPlayer::Update() {
  if (current.empty()) return;
  remaining -= Time::deltaTime();
  if (remaining > 0) return;
  if (!queue.empty()) {
    // A queued one follows whatever is playing, looping or not, at the end of its run.
    bool completes = !currentLoops;
    // Copied because Start overwrites current, and the callback needs the old name.
    std::string finished = current;
    auto [next, loop] = queue.front();
    queue.erase(queue.begin());
    Start(next, loop);
    // The next animation is already running here, so a Play from the callback replaces it.
    if (completes && onComplete) onComplete(finished);
    return;
  }
  if (currentLoops) {
    // A zero-length loop restarts once a frame, not forever within one.
    float overshoot = remaining;
    Start(current, true);
    // Carries the lateness over so a loop keeps its beat: with a length of 0.5 s and remaining at
    // -0.006, the next run lasts 0.494 s. A zero-length loop skips this, or its debt would grow
    // each frame.
    if (remaining > 0) remaining += overshoot;
    return;
  }
  std::string finished = current;
  // Cleared before the callback, so a Play or Queue made there starts at once and is not wiped
  // afterwards.
  current.clear();
  remaining = 0;
  if (onComplete) onComplete(finished);
}

void AnimationPlayer::DefineSkin(const std::string& skin, std::map<std::string, SpritePtr> partSprites) {
  // Only stores the set, replacing one of the same name; SetSkin puts it on the parts.
  skins[skin] = std::move(partSprites);
}

void AnimationPlayer::SetSkin(const std::string& skin) {
  auto it = skins.find(skin);
  if (it == skins.end()) {
    Log::Warning("animation: no skin " + skin);
    return;
  }
  for (auto& [path, sprite] : it->second) {
    Transform* part = Part(path);
    if (!part) {
      Log::Warning("animation: skin " + skin + " names a missing part " + path);
      continue;
    }
    if (auto* r = part->gameObject()->GetComponent<SpriteRenderer>())
      r->sprite = sprite;
    else if (auto* image = part->gameObject()->GetComponent<Image>())
      image->sprite = sprite;
    else
      Log::Warning("animation: part " + path + " draws no sprite for skin " + skin);
  }
}

Transform* AnimationPlayer::Part(const std::string& path) const {
  Transform* t = transform();
  if (!t) return nullptr;
  if (path.empty() || path == ".") return t;
  return t->Find(path);
}

void AnimationPlayer::Deserialize(const Json& f, TemplateReader& reader) {
  Component::Deserialize(f, reader);
  // Skins may come from the template: {"skins": {"gold": {"Body": "path.png", ...}}}.
  if (!f.contains("skins")) return;
  if (!f["skins"].is_object()) {
    reader.Fail("skins must be an object of skin name to part sprites");
    return;
  }
  for (auto& [skin, parts] : f["skins"].items()) {
    if (!parts.is_object()) {
      reader.Fail("skin " + skin + " must map part paths to sprites");
      continue;
    }
    std::map<std::string, SpritePtr> sprites;
    for (auto& [part, field] : parts.items()) {
      std::string error;
      SpritePtr sprite = Sprite::FromField(field, error);
      if (!sprite) {
        reader.Fail("skin " + skin + " part " + part + ": " + error);
        // A bad part is reported and left out; the rest of the skin is still defined.
        continue;
      }
      sprites[part] = sprite;
    }
    DefineSkin(skin, std::move(sprites));
  }
}

void AnimationPlayer::OnDestroy() { Stop(); }

}  // namespace eng
