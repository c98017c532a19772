// The named-animation player.
#include "platform/render.h"

namespace eng {
void AnimationPlayer::Define(const std::string& name, Builder builder) { animations[name] = std::move(builder); }
bool AnimationPlayer::Has(const std::string& name) const { return animations.count(name) > 0; }
void AnimationPlayer::Play(const std::string&, bool) {}
void AnimationPlayer::Queue(const std::string&, bool) {}
void AnimationPlayer::Stop() {}
void AnimationPlayer::DefineSkin(const std::string& skin, std::map<std::string, SpritePtr> partSprites) {
  skins[skin] = std::move(partSprites);
}
void AnimationPlayer::SetSkin(const std::string&) {}
Transform* AnimationPlayer::Part(const std::string&) const { return nullptr; }
void AnimationPlayer::Deserialize(const Json&, TemplateReader&) {}
void AnimationPlayer::Update() {}
void AnimationPlayer::OnDestroy() {}
}  // namespace eng
