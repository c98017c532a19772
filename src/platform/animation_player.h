#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/sprite.h"
#include "platform/tween.h"

namespace eng {

using Json = nlohmann::json;  // as in template.h; object.h only forward-declares it

// Named animations built from tweens of an object's parts, standing in for skeletal animation.
// An animation is a function that starts tweens on the parts and answers its length; the
// player queues, loops and reports completion.
class AnimationPlayer : public Component {
 public:
  using Builder = std::function<float(AnimationPlayer& player)>;  // starts tweens, answers length
  void Define(const std::string& name, Builder builder);
  bool Has(const std::string& name) const;
  // Plays now (stops the current one). loop: repeats until another Play.
  void Play(const std::string& name, bool loop = false);
  // Plays after the current one ends (or now if idle).
  void Queue(const std::string& name, bool loop = false);
  void Stop();
  const std::string& Current() const { return current; }
  // Registers a tween as part of the current animation, so Stop and the next Play kill it.
  // Builders wrap their tweens in it: p.Track(Tweens::Scale(p.Part("Body"), 1.1f, 0.3f)).
  TweenPtr Track(TweenPtr tween);
  bool IsPlaying() const { return !current.empty(); }
  std::function<void(const std::string&)> onComplete;  // each time a non-looping one ends

  // Skins: named sprite sets applied to the named child renderers.
  void DefineSkin(const std::string& skin, std::map<std::string, SpritePtr> partSprites);
  void SetSkin(const std::string& skin);
  // A part by child path; tweens of the animations act on these.
  Transform* Part(const std::string& path) const;

  void Deserialize(const Json& fields, TemplateReader& reader) override;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::map<std::string, Builder> animations;
  std::map<std::string, std::map<std::string, SpritePtr>> skins;
  std::string current;
  bool currentLoops = false;
  float remaining = 0;
  std::vector<std::pair<std::string, bool>> queue;
  std::vector<std::weak_ptr<Tween>> tracked;
  void Start(const std::string& name, bool loop);
  void KillTracked();
};

}  // namespace eng
