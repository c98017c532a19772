// Tweens: values animated over time with an ease, bound to a target whose death kills them.
//
//   Tweens::Scale(panel->transform(), 1.f, 0.45f)->SetEase(Ease::OutBack)->OnComplete([] {...});
//   auto seq = Tweens::Sequence();
//   seq->Append(Tweens::MoveY(t, 2.f, 0.3f))->AppendInterval(0.2f)->AppendCallback([] {...});
//
// Tweens update once a frame after the routines, in scaled time unless SetUpdate(true) asks for
// real time. They run on inactive objects. A tween starts on the frame after it is made (its
// start value is read then, unless From() fixed it); SetDelay waits first.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace eng {

enum class Ease {
  Unset,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce
};
// The eased fraction for t in [0, 1]. Back uses overshoot 1.70158 unless given.
float Evaluate(Ease ease, float t, float overshoot = 1.70158f);

enum class LoopType { Restart, Yoyo, Incremental };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;
class Sequence;
using SequencePtr = std::shared_ptr<Sequence>;

namespace detail {
struct TweenRunner;
}

// A tween is made by the Tweens:: functions below and owned by the engine's tween manager (and a
// sequence it sits in); callers keep a TweenPtr only to control it later. The setters answer the
// tween's own handle type, so a configured tween can be stored or appended straight away. Main
// thread only.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  TweenPtr SetEase(Ease ease, float overshoot = 1.70158f);
  TweenPtr SetDelay(float seconds);
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: infinite
  TweenPtr SetUpdate(bool ignoreTimeScale);                         // true: real time
  TweenPtr SetId(const std::string& id);
  TweenPtr SetTarget(const Object* target);    // binds life and kill-by-target
  TweenPtr SetRelative(bool relative = true);  // end value is an offset from the start
  TweenPtr From();                             // swap: animate from the end value to the current one
  TweenPtr SetAutoKill(bool autoKill);
  TweenPtr OnStart(std::function<void()> callback);
  TweenPtr OnUpdate(std::function<void()> callback);
  TweenPtr OnComplete(std::function<void()> callback);
  TweenPtr OnKill(std::function<void()> callback);

  void Kill(bool complete = false);  // complete: jump to the end and run OnComplete first
  void Complete();
  void Pause();
  void Play();
  void Restart();
  bool IsActive() const;   // not killed
  bool IsPlaying() const;  // active, started or delayed, not paused, not complete
  bool IsComplete() const;
  bool IsBound() const { return hasTarget; }  // SetTarget took: the tween dies with its target
  const std::string& Id() const { return id; }
  float Duration(bool includeLoops = true) const;
  float Elapsed() const;

 protected:
  Tween() = default;
  // Implementations of value tweens override these.
  virtual void Begin() {}               // reads the start value
  virtual void Apply(float eased) = 0;  // writes the value for an eased fraction
  virtual void ApplyFromFlip() {}       // From(): swap start and end
  // Writes one loop pass at an eased fraction; a value tween adds a whole change per pass
  // when looping incrementally.
  virtual void ApplyPass(int pass, float eased);
  // A timeline (a sequence) puts itself back before its start without callbacks, so they fire
  // again when it is played over once more; onlyIfPlayed: only once it has moved. Answers
  // whether it rewound; a plain tween has no timeline and answers false.
  virtual bool RewindTimeline(bool /*onlyIfPlayed*/) { return false; }
  // Frame step: answers false once finished and killed.
  virtual bool Advance(float scaledDelta, float realDelta);
  // A kill reaches what the tween drives.
  virtual void KillInner() {}

  Ease ease = Ease::Unset;
  float overshoot = 1.70158f;
  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool realTime = false;
  bool relative = false;
  bool fromMode = false;
  bool autoKill = true;
  // Playback state.
  float elapsed = 0, delayElapsed = 0;
  int completedLoops = 0;
  bool started = false, paused = false, killed = false, complete = false;

 private:
  friend struct detail::TweenRunner;
  friend class Sequence;
  std::string id;
  std::weak_ptr<const Object> target;
  bool hasTarget = false;
  bool inSequence = false;
  std::function<void()> onStart, onUpdate, onComplete, onKill;
};

class Sequence final : public Tween {
 public:
  SequencePtr Append(TweenPtr tween);
  SequencePtr Join(TweenPtr tween);  // runs with the previously appended one
  SequencePtr Insert(float atTime, TweenPtr tween);
  SequencePtr AppendInterval(float seconds);
  SequencePtr PrependInterval(float seconds);
  SequencePtr AppendCallback(std::function<void()> callback);
  SequencePtr InsertCallback(float atTime, std::function<void()> callback);

  // The shared setters, answering the sequence.
  SequencePtr SetEase(Ease ease, float overshoot = 1.70158f) { return Self(Tween::SetEase(ease, overshoot)); }
  SequencePtr SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
  SequencePtr SetLoops(int count, LoopType type = LoopType::Restart) {
    return Self(Tween::SetLoops(count, type));
  }
  SequencePtr SetUpdate(bool ignoreTimeScale) { return Self(Tween::SetUpdate(ignoreTimeScale)); }
  SequencePtr SetId(const std::string& value) { return Self(Tween::SetId(value)); }
  SequencePtr SetTarget(const Object* object) { return Self(Tween::SetTarget(object)); }
  SequencePtr SetAutoKill(bool value) { return Self(Tween::SetAutoKill(value)); }
  SequencePtr OnStart(std::function<void()> c) { return Self(Tween::OnStart(std::move(c))); }
  SequencePtr OnUpdate(std::function<void()> c) { return Self(Tween::OnUpdate(std::move(c))); }
  SequencePtr OnComplete(std::function<void()> c) { return Self(Tween::OnComplete(std::move(c))); }
  SequencePtr OnKill(std::function<void()> c) { return Self(Tween::OnKill(std::move(c))); }

 private:
  friend struct detail::TweenRunner;
  static SequencePtr Self(const TweenPtr& t) { return std::static_pointer_cast<Sequence>(t); }
  void Apply(float eased) override;
  void ApplyPass(int pass, float eased) override;  // a timeline adds no per-pass change
  bool RewindTimeline(bool onlyIfPlayed) override;
  bool Advance(float scaledDelta, float realDelta) override;
  void KillInner() override;

  struct Entry {
    float start = 0;
    TweenPtr tween;                  // null for a callback
    std::function<void()> callback;  // fires once when the sequence passes `start`
    bool fired = false;
  };
  std::vector<Entry> entries;
  float lastAppendStart = 0;
  float cursor = 0;  // end of the appended timeline
  // Playback state: the timeline position last applied and the loop pass it belonged to.
  float position = 0;
  int lastPass = -1;
};

class Transform;
class RectTransform;
class SpriteRenderer;
class Image;
class Text;
class CanvasGroup;
class Camera;
class Graphic;

namespace Tweens {
// The default ease for tweens that name none.
void SetDefaultEase(Ease ease);
Ease DefaultEase();

// Generic value tweens. The getter is read when the tween starts.
TweenPtr To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
TweenPtr To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float duration);
TweenPtr To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float duration);
TweenPtr To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
// From a fixed start value to an end value.
TweenPtr Value(float from, float to, float duration, std::function<void(float)> set);

// Transforms (target-bound).
TweenPtr Move(Transform* t, Vec3 end, float duration);
TweenPtr MoveX(Transform* t, float end, float duration);
TweenPtr MoveY(Transform* t, float end, float duration);
TweenPtr LocalMove(Transform* t, Vec3 end, float duration);
TweenPtr LocalMoveX(Transform* t, float end, float duration);
TweenPtr LocalMoveY(Transform* t, float end, float duration);
TweenPtr AnchorPos(RectTransform* t, Vec2 end, float duration);
TweenPtr AnchorPosX(RectTransform* t, float end, float duration);
TweenPtr AnchorPosY(RectTransform* t, float end, float duration);
TweenPtr SizeDelta(RectTransform* t, Vec2 end, float duration);
TweenPtr Scale(Transform* t, float end, float duration);
TweenPtr Scale(Transform* t, Vec3 end, float duration);
TweenPtr ScaleX(Transform* t, float end, float duration);
TweenPtr ScaleY(Transform* t, float end, float duration);
TweenPtr Rotate(Transform* t, float endDegrees, float duration);       // world z
TweenPtr LocalRotate(Transform* t, float endDegrees, float duration);  // local z
TweenPtr PunchScale(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr PunchPosition(Transform* t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenPtr PunchRotation(Transform* t, float punchDegrees, float duration, int vibrato = 10,
                       float elasticity = 1);
TweenPtr ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fadeOut = true);
TweenPtr ShakeScale(Transform* t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
TweenPtr ShakeRotation(Transform* t, float duration, float strengthDegrees, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);
// Jumps along an arc to `end`, rising `jumpPower` above the straight line.
TweenPtr Jump(Transform* t, Vec3 end, float jumpPower, int numJumps, float duration);

// Colours and alpha.
TweenPtr Color(SpriteRenderer* r, eng::Color end, float duration);
TweenPtr Fade(SpriteRenderer* r, float endAlpha, float duration);
TweenPtr Color(Graphic* g, eng::Color end, float duration);  // images and texts
TweenPtr Fade(Graphic* g, float endAlpha, float duration);
TweenPtr Fade(CanvasGroup* g, float endAlpha, float duration);
TweenPtr FillAmount(Image* image, float end, float duration);
TweenPtr OrthoSize(Camera* camera, float end, float duration);

SequencePtr Sequence();
// A call after a delay, as a tween (killable by id or target; SetUpdate(true) for real time).
TweenPtr DelayedCall(float delay, std::function<void()> call, bool ignoreTimeScale = false);

// Kills every tween bound to the target (or with the id); complete: jump to the end first.
// Answers the number killed.
int Kill(const Object* target, bool complete = false);
int Kill(const std::string& id, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(const Object* target);
int ActiveCount();

// Engine side: called once a frame by the loop.
void Update(float scaledDelta, float realDelta);
}  // namespace Tweens

}  // namespace eng
