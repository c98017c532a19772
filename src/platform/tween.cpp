// Stub so the tree links; the real manager follows.
#include "platform/tween.h"

namespace eng {

namespace {
class NullTween : public Tween {
 public:
  void Apply(float) override {}
};
TweenPtr Make() { return std::make_shared<NullTween>(); }
Ease defaultEase = Ease::OutQuad;
}  // namespace

Tween* Tween::SetEase(Ease e, float o) { ease = e; overshoot = o; return this; }
Tween* Tween::SetDelay(float s) { delay = s; return this; }
Tween* Tween::SetLoops(int l, LoopType t) { loops = l; loopType = t; return this; }
Tween* Tween::SetUpdate(bool i) { realTime = i; return this; }
Tween* Tween::SetId(const std::string& i) { id = i; return this; }
Tween* Tween::SetTarget(const Object*) { return this; }
Tween* Tween::SetRelative(bool r) { relative = r; return this; }
Tween* Tween::From() { fromMode = true; return this; }
Tween* Tween::SetAutoKill(bool a) { autoKill = a; return this; }
Tween* Tween::OnStart(std::function<void()> c) { onStart = std::move(c); return this; }
Tween* Tween::OnUpdate(std::function<void()> c) { onUpdate = std::move(c); return this; }
Tween* Tween::OnComplete(std::function<void()> c) { onComplete = std::move(c); return this; }
Tween* Tween::OnKill(std::function<void()> c) { onKill = std::move(c); return this; }
void Tween::Kill(bool) { killed = true; }
void Tween::Complete() { complete = true; }
void Tween::Pause() { paused = true; }
void Tween::Play() { paused = false; }
void Tween::Restart() {}
bool Tween::IsActive() const { return !killed; }
bool Tween::IsPlaying() const { return !killed && !paused && !complete; }
bool Tween::IsComplete() const { return complete; }
float Tween::Duration(bool) const { return duration; }
float Tween::Elapsed() const { return elapsed; }
bool Tween::Advance(float, float) { return false; }

Sequence* Sequence::Append(TweenPtr) { return this; }
Sequence* Sequence::Join(TweenPtr) { return this; }
Sequence* Sequence::Insert(float, TweenPtr) { return this; }
Sequence* Sequence::AppendInterval(float) { return this; }
Sequence* Sequence::PrependInterval(float) { return this; }
Sequence* Sequence::AppendCallback(std::function<void()>) { return this; }
Sequence* Sequence::InsertCallback(float, std::function<void()>) { return this; }
void Sequence::Apply(float) {}
bool Sequence::Advance(float, float) { return false; }

namespace Tweens {
void SetDefaultEase(Ease e) { defaultEase = e; }
Ease DefaultEase() { return defaultEase; }
TweenPtr To(std::function<float()>, std::function<void(float)>, float, float) { return Make(); }
TweenPtr To(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float) { return Make(); }
TweenPtr To(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float) { return Make(); }
TweenPtr To(std::function<eng::Color()>, std::function<void(eng::Color)>, eng::Color, float) { return Make(); }
TweenPtr Value(float, float, float, std::function<void(float)>) { return Make(); }
TweenPtr Move(Transform*, Vec3, float) { return Make(); }
TweenPtr MoveX(Transform*, float, float) { return Make(); }
TweenPtr MoveY(Transform*, float, float) { return Make(); }
TweenPtr LocalMove(Transform*, Vec3, float) { return Make(); }
TweenPtr LocalMoveX(Transform*, float, float) { return Make(); }
TweenPtr LocalMoveY(Transform*, float, float) { return Make(); }
TweenPtr AnchorPos(RectTransform*, Vec2, float) { return Make(); }
TweenPtr AnchorPosX(RectTransform*, float, float) { return Make(); }
TweenPtr AnchorPosY(RectTransform*, float, float) { return Make(); }
TweenPtr SizeDelta(RectTransform*, Vec2, float) { return Make(); }
TweenPtr Scale(Transform*, float, float) { return Make(); }
TweenPtr Scale(Transform*, Vec3, float) { return Make(); }
TweenPtr ScaleX(Transform*, float, float) { return Make(); }
TweenPtr ScaleY(Transform*, float, float) { return Make(); }
TweenPtr Rotate(Transform*, float, float) { return Make(); }
TweenPtr LocalRotate(Transform*, float, float) { return Make(); }
TweenPtr PunchScale(Transform*, Vec3, float, int, float) { return Make(); }
TweenPtr PunchPosition(Transform*, Vec3, float, int, float) { return Make(); }
TweenPtr PunchRotation(Transform*, float, float, int, float) { return Make(); }
TweenPtr ShakePosition(Transform*, float, Vec3, int, float, bool) { return Make(); }
TweenPtr ShakeScale(Transform*, float, Vec3, int, float, bool) { return Make(); }
TweenPtr ShakeRotation(Transform*, float, float, int, float, bool) { return Make(); }
TweenPtr Jump(Transform*, Vec3, float, int, float) { return Make(); }
TweenPtr Color(SpriteRenderer*, eng::Color, float) { return Make(); }
TweenPtr Fade(SpriteRenderer*, float, float) { return Make(); }
TweenPtr Color(Graphic*, eng::Color, float) { return Make(); }
TweenPtr Fade(Graphic*, float, float) { return Make(); }
TweenPtr Fade(CanvasGroup*, float, float) { return Make(); }
TweenPtr FillAmount(Image*, float, float) { return Make(); }
TweenPtr OrthoSize(Camera*, float, float) { return Make(); }
SequencePtr Sequence() { return std::make_shared<eng::Sequence>(); }
TweenPtr DelayedCall(float, std::function<void()>, bool) { return Make(); }
int Kill(const Object*, bool) { return 0; }
int Kill(const std::string&, bool) { return 0; }
int KillAll(bool) { return 0; }
bool IsTweening(const Object*) { return false; }
int ActiveCount() { return 0; }
void Update(float, float) {}
}  // namespace Tweens

}  // namespace eng
