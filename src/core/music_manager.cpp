/*
 * Turns game events into sounds on separate music, effect and UI channels, and into haptic pulses.
 * Deserialize links the channels and loads the clips, Awake claims the shared instance, and Init
 * applies the stored switches as volumes and as the haptics flag. Some play methods test a switch
 * before playing, while others start regardless and rely on the channel's volume for silence.
 * Named sounds also pass a per-name countdown, which RateLimitPasses starts and Update runs down.
 * Delayed sounds wait in routines on real time.
 */
#include "core/music_manager.h"

#include "core/use_profile.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/os.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/store.h"
#include "platform/time.h"

namespace plv {

REGISTER_COMPONENT(MusicManager);

namespace {
eng::Ref<MusicManager> s_current;
// Shared by all callers and on from the start; until Init copies the stored vibration switch here,
// pulses go out whatever that switch says.
bool s_hapticsActive = true;
}  // namespace

MusicManager* MusicManager::Current() { return s_current.get(); }

void MusicManager::SetHapticsActive(bool active) { s_hapticsActive = active; }
bool MusicManager::HapticsActive() { return s_hapticsActive; }
void MusicManager::Haptic(HapticType type) {
  if (!s_hapticsActive) return;
  // The platform has no "soft impact"; its light pulse is the closest feel.
  eng::Haptics::Vibrate(type == HapticType::Warning ? eng::Haptics::Pattern::Warning
                                                    : eng::Haptics::Pattern::Light);
}

// An empty path means no sound was asked for and gives nullptr without a warning. Callers may
// store the nullptr, since the play methods test the clip before using it.
eng::AudioClipPtr LoadClipOrWarn(const std::string& path) {
  if (path.empty()) return nullptr;
  auto clip = eng::Resources::LoadAudioClip(path);
  if (!clip) eng::Log::Warning("MusicManager: sound '" + path + "' could not be loaded; it stays silent");
  return clip;
}

void MusicManager::Deserialize(const eng::Json& f, eng::TemplateReader& reader) {
  reader.ReadRef(f, "effectSource", effectSource);
  reader.ReadRef(f, "musicSource", musicSource);
  reader.ReadRef(f, "soundUISource", soundUISource);
  reader.Read(f, "lowPitchRange", lowPitchRange);
  reader.Read(f, "highPitchRange", highPitchRange);
  reader.Read(f, "delayTime", delayTime);
  // Clips are paths read here rather than asset fields, so a missing sound never refuses the
  // first scene.
  struct Named {
    const char* key;
    eng::AudioClipPtr* clip;
  } named[] = {{"winMusic", &winMusic},
               {"HomeSceneBGMusic", &HomeSceneBGMusic},
               {"LoadingSceneBGMusic", &LoadingSceneBGMusic},
               {"GameplayBGMusic", &GameplayBGMusic},
               {"clickSound", &clickSound},
               {"wrongAudioClip", &wrongAudioClip},
               {"stageCompleteAudioClip", &stageCompleteAudioClip},
               {"changeSceneAudioClip", &changeSceneAudioClip},
               {"gameOverAudioClip", &gameOverAudioClip},
               {"timeOutAudioClip", &timeOutAudioClip},
               {"levelLockAudioClip", &levelLockAudioClip},
               {"stickerEffectAudioClip1", &stickerEffectAudioClip1},
               {"stickerEffectAudioClip2", &stickerEffectAudioClip2},
               {"winFireworkAudioClip", &winFireworkAudioClip}};
  for (auto& n : named) {
    std::string path;
    // A key that is absent or empty leaves the member as it was and logs nothing; a path that
    // fails to load sets it to nullptr.
    if (reader.Read(f, n.key, path) && !path.empty()) *n.clip = LoadClipOrWarn(path);
  }
  if (f.contains("clips") && f["clips"].is_array()) {
    for (const auto& e : f["clips"]) {
      if (!e.is_object()) continue;
      MusicData d;
      int name = 0;
      reader.Read(e, "name", name);
      d.name = static_cast<NameMusic>(name);
      reader.Read(e, "spaceDelayTime", d.spaceDelayTime);
      std::string path;
      if (reader.Read(e, "audioClip", path)) d.audioClip = LoadClipOrWarn(path);
      // Filed by name, so a later entry with the same name replaces the earlier one. An entry
      // without a name is filed under None.
      clips[d.name] = d;
    }
  }
}

void MusicManager::Awake() {
  // The first instance to wake keeps the place; a later one does not displace it while it is
  // alive.
  if (!s_current) s_current.Reset(this);
}

void MusicManager::OnDestroy() {
  // The test lets a second instance be destroyed without clearing the reference to the one in use.
  if (s_current.get() == this) s_current.Reset();
}

void MusicManager::Update() {
  float dt = eng::Time::deltaTime();
  for (auto& [name, d] : clips) {
    if (!d.isActiving) continue;
    d.timmer -= dt;
    // Clamps the overshoot. With 0.5 s to wait and frames of 0.2 s, timmer goes 0.3, 0.1, -0.1 and
    // is then set to 0, so the countdown ends on the third frame.
    if (d.timmer < 0) {
      d.timmer = 0;
      d.isActiving = false;
    }
  }
}

// The result is nullptr when the channel was not linked, so each caller tests it before playing.
eng::AudioSource* MusicManager::Source(SourceAudio source) const {
  switch (source) {
    case SourceAudio::Music: return musicSource.get();
    case SourceAudio::Effect: return effectSource.get();
    case SourceAudio::UI: return soundUISource.get();
  }
  return nullptr;
}

// Needs the channels linked by Deserialize, because setting the volume of an unlinked one does
// nothing. SetSoundVolume reaches the effect channel alone; the UI channel is muted by the switch
// test in PlaySingle.
void MusicManager::Init() {
  SetMusicVolume(UseProfile::OnMusic() ? kMusicOnVolume : 0.0f);
  SetSoundVolume(UseProfile::OnSound() ? kSoundOnVolume : 0.0f);
  SetHapticsActive(UseProfile::OnVibration());
}

void MusicManager::PlaySingle(const eng::AudioClipPtr& clip, SourceAudio source) {
  if (!clip) return;
  auto* src = Source(source);
  if (!src) return;
  // Each case tests its switch before touching the channel, so a muted call leaves the channel's
  // current clip in place. Music follows the music switch, the other two the sound switch.
  switch (source) {
    case SourceAudio::UI:
      if (!UseProfile::OnSound()) return;
      src->clip = clip;
      src->Play();
      break;
    case SourceAudio::Effect:
      if (!UseProfile::OnSound()) return;
      src->clip = clip;
      src->PlayOneShot(clip);
      break;
    case SourceAudio::Music:
      if (!UseProfile::OnMusic()) return;
      src->clip = clip;
      src->Play();
      break;
  }
}

void MusicManager::PlayOneShot(const eng::AudioClipPtr& clip, SourceAudio source) {
  if (!clip) return;
  auto* src = Source(source);
  if (!src) return;
  if (source == SourceAudio::Effect && UseProfile::OnSound()) src->PlayOneShot(clip);
  if (source == SourceAudio::Music && UseProfile::OnMusic()) src->PlayOneShot(clip);
}

// Lets a named sound through and starts its countdown in the same step. With spaceDelayTime 0.5, a
// call at 0 s passes, one at 0.3 s is refused, and one after the countdown has ended passes again.
// A name without an entry in clips is refused, and entry is written only when the result is true.
bool MusicManager::RateLimitPasses(NameMusic name, MusicData*& entry) {
  if (!UseProfile::OnSound()) return false;
  auto it = clips.find(name);
  if (it == clips.end() || it->second.timmer > 0) return false;
  entry = &it->second;
  // Set before the caller plays anything, so a sound whose clip turns out to be missing still uses
  // up its interval. With the sound switch off this is not reached and the countdown is untouched.
  entry->timmer = entry->spaceDelayTime;
  entry->isActiving = true;
  return true;
}

void MusicManager::PlayOneShot(NameMusic name) {
  MusicData* e = nullptr;
  if (!RateLimitPasses(name, e)) return;
  if (auto* src = effectSource.get(); src && e->audioClip) {
    src->clip = e->audioClip;
    src->Play();
  }
}

// The name supplies only the rate limit here; the clip comes from the caller, and the entry's own
// clip is not used.
void MusicManager::PlayOneShot(NameMusic name, const eng::AudioClipPtr& clip) {
  MusicData* e = nullptr;
  if (!RateLimitPasses(name, e)) return;
  if (auto* src = effectSource.get(); src && clip) {
    src->clip = clip;
    src->Play();
  }
}

void MusicManager::PlayOneShot(NameMusic name, const eng::AudioClipPtr& clip, SourceAudio source) {
  MusicData* e = nullptr;
  if (!RateLimitPasses(name, e)) return;
  if (auto* src = Source(source); src && clip) {
    src->SetVolume(1.0f);
    src->clip = clip;
    src->Play();
  }
}

// The sound switch decides here whichever channel is named. The volume stays on that channel until
// something sets it again.
void MusicManager::PlayOneShot(const eng::AudioClipPtr& clip, SourceAudio source, float volume) {
  if (!UseProfile::OnSound()) return;
  if (auto* src = Source(source); src && clip) {
    src->SetVolume(volume);
    src->clip = clip;
    src->Play();
  }
}

namespace {
// The reference and the clip are passed by value because the routine outlives the call that
// started it; a plain reference parameter could dangle after the wait.
eng::Routine PlayAfterRealtime(eng::Ref<eng::AudioSource> src, eng::AudioClipPtr clip, float delay) {
  co_await eng::WaitRealtime(delay);
  // Looked up again after the wait, since the source may have gone in the meantime.
  if (auto* s = src.get()) {
    s->clip = clip;
    s->Play();
  }
}
}  // namespace

void MusicManager::PlayMusic(const eng::AudioClipPtr& clip) {
  // Asking for the track already chosen changes nothing, so it is not cut off and restarted.
  if (!clip || clip == currentMusic) return;
  SetMusicVolume(UseProfile::OnMusic() ? 1.0f : 0.0f);
  SetSoundVolume(UseProfile::OnSound() ? 1.0f : 0.0f);
  currentMusic = clip;
  if (auto* src = musicSource.get()) {
    src->Stop();
    StartRoutine(PlayAfterRealtime(musicSource, clip, delayTime));
  }
}

void MusicManager::RandomizeMusic(const std::vector<eng::AudioClipPtr>& choices) {
  if (choices.empty()) return;
  // Relies on Range leaving out its upper bound: with three choices the index is 0, 1 or 2. The
  // empty list has to be turned away first, as it has no valid index.
  auto clip = choices[eng::Random::Range(0, static_cast<int>(choices.size()))];
  if (!clip || clip == currentMusic) return;
  currentMusic = clip;
  if (auto* src = musicSource.get()) {
    src->Stop();
    StartRoutine(PlayAfterRealtime(musicSource, clip, delayTime));
  }
}

// Varies the pitch so that repeats differ, between 0.95 and 1.05 unless the scene data sets
// another range. The sound switch is not tested here; the effect channel's volume does the muting.
void MusicManager::RandomizeSfx(const std::vector<eng::AudioClipPtr>& choices) {
  if (choices.empty()) return;
  auto clip = choices[eng::Random::Range(0, static_cast<int>(choices.size()))];
  effectPitch = eng::Random::Range(lowPitchRange, highPitchRange);
  if (auto* src = effectSource.get(); src && clip) {
    src->pitch = effectPitch;  // stays on the effect channel for the sounds after it
    src->clip = clip;
    src->Play();
  }
}

void MusicManager::PlayHomeSceneBackgroundMusic() {
  auto* src = musicSource.get();
  if (!src || !HomeSceneBGMusic) return;
  // Coming back while the home track plays lets it run on; the loading and gameplay tracks start
  // afresh on each call.
  if (src->clip == HomeSceneBGMusic && src->isPlaying()) return;
  src->clip = HomeSceneBGMusic;
  src->Play();
}

void MusicManager::PlayLoadingSceneBackgroundMusic() {
  if (auto* src = musicSource.get(); src && LoadingSceneBGMusic) {
    src->clip = LoadingSceneBGMusic;
    src->Play();
  }
}

void MusicManager::PlayGameplaySceneBackgroundMusic() {
  // No switch test: with music off the channel is at volume 0, and switching music on later
  // makes it audible without a restart.
  if (auto* src = musicSource.get(); src && GameplayBGMusic) {
    src->clip = GameplayBGMusic;
    src->Play();
  }
}

void MusicManager::PlayClickSound() { PlaySingle(clickSound, SourceAudio::UI); }
void MusicManager::PlayWrongSound() {
  // The pulse is sent outside PlaySingle's switch test, so it is still felt when sound is off and
  // vibration is on.
  Haptic(HapticType::Warning);
  PlaySingle(wrongAudioClip);
}
void MusicManager::PlayStageCompleteSound() { PlaySingle(stageCompleteAudioClip); }
void MusicManager::PlayTimeOutSound() { PlaySingle(timeOutAudioClip); }
void MusicManager::PlayGameOverSound() { PlaySingle(gameOverAudioClip); }
void MusicManager::PlayWinSound() { PlaySingle(winMusic); }
void MusicManager::PlayLevelLockSound() { PlaySingle(levelLockAudioClip); }
void MusicManager::PlayStickerEffectSound2() { PlaySingle(stickerEffectAudioClip2); }
void MusicManager::PlayWinFireworkSound() {
  Haptic(HapticType::SoftImpact);
  PlaySingle(winFireworkAudioClip);
}
void MusicManager::PlayChangeSceneSound() { PlaySingle(changeSceneAudioClip); }

namespace {
eng::Routine StickerSecondHalf(MusicManager* self) {
  // Real time: a paused game still finishes the peel's sound.
  co_await eng::WaitRealtime(0.8f);
  MusicManager::Haptic(MusicManager::HapticType::SoftImpact);
  // PlaySingle reads the sound switch now, after the wait, so switching sound off during the 0.8 s
  // silences this half.
  self->PlaySingle(self->stickerEffectAudioClip2);
}
}  // namespace

void MusicManager::PlayStickerEffectSound1() {
  PlaySingle(stickerEffectAudioClip1);
  // Started even when the first clip is missing or sound is off, so the later pulse still comes.
  StartRoutine(StickerSecondHalf(this));
}

void MusicManager::PauseBGMusic() {
  if (auto* s = musicSource.get()) s->Pause();
}
void MusicManager::ResumeBGMusic() {
  if (auto* s = musicSource.get()) s->UnPause();
}
void MusicManager::StopMusic() {
  if (auto* s = musicSource.get()) s->Stop();
}
bool MusicManager::IsMusicPlaying() const {
  auto* s = musicSource.get();
  return s && s->isPlaying();
}
void MusicManager::SetMusicVolume(float v) {
  if (auto* s = musicSource.get()) s->SetVolume(v);
}
void MusicManager::SetSoundVolume(float v) {
  if (auto* s = effectSource.get()) s->SetVolume(v);
}
// Answers from the stored switch, not from the channel, so it gives 1 or 0 whatever volume the
// source has at the time.
float MusicManager::MusicVolume() const { return UseProfile::OnMusic() ? 1.0f : 0.0f; }
float MusicManager::SoundVolume() const { return UseProfile::OnSound() ? 1.0f : 0.0f; }
// A missing key reads as 0, which equals MAX_VALUE.
float MusicManager::MasterVolume() const { return eng::Store::Get().GetFloat(MASTER_KEY, 0.0f); }

}  // namespace plv
