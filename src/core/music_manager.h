// Music, effect and UI sound channels under the stored switches, the named game sounds and
// the haptic pulses. Lives on the game controller's persistent object.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/template.h"

namespace plv {

enum class NameMusic : int { None = 0, Fly = 1, FlyOut = 2, Idle = 3, Beep = 4 };

// One rate-limited named sound.
struct MusicData {
  NameMusic name = NameMusic::None;
  float spaceDelayTime = 0;  // seconds between two plays
  float timmer = 0;          // seconds left before it may play again
  bool isActiving = false;   // the countdown runs
  eng::AudioClipPtr audioClip;
};

class MusicManager : public eng::Component {
 public:
  enum class SourceAudio : int { Music = 0, Effect = 1, UI = 2 };
  enum class HapticType { Warning, SoftImpact };
  static constexpr float kMusicOnVolume = 0.3f;
  static constexpr float kSoundOnVolume = 1.0f;
  inline static const std::string MASTER_KEY = "MASTER_KEY";
  inline static const std::string MUSIC_KEY = "MUSIC_KEY";
  inline static const std::string SOUND_KEY = "SOUND_KEY";
  static constexpr float MIN_VALUE = -80.0f;
  static constexpr float MAX_VALUE = 0.0f;

  // The audio manager of the run (the game controller's), or nullptr before it exists.
  static MusicManager* Current();

  // Haptic feedback follows the stored vibration switch; pulses do nothing while inactive.
  static void SetHapticsActive(bool active);
  static bool HapticsActive();
  static void Haptic(HapticType type);

  std::map<NameMusic, MusicData> clips;
  eng::Ref<eng::AudioSource> effectSource;
  eng::Ref<eng::AudioSource> musicSource;
  eng::Ref<eng::AudioSource> soundUISource;
  float lowPitchRange = 0.95f;
  float highPitchRange = 1.05f;
  float delayTime = 0.5f;
  float effectPitch = 1.0f;  // last pitch RandomizeSfx chose and set on the effect channel

  eng::AudioClipPtr winMusic, HomeSceneBGMusic, LoadingSceneBGMusic, GameplayBGMusic, clickSound,
      wrongAudioClip, stageCompleteAudioClip, changeSceneAudioClip, gameOverAudioClip, timeOutAudioClip,
      levelLockAudioClip, stickerEffectAudioClip1, stickerEffectAudioClip2, winFireworkAudioClip;

  void Init();

  void PlayGameplaySceneBackgroundMusic();
  void PlayClickSound();
  void PlayWrongSound();
  void PlayStageCompleteSound();
  void PlayTimeOutSound();
  void PlayGameOverSound();
  void PlayWinSound();
  void PlayLevelLockSound();
  void PlayStickerEffectSound1();
  void PlayStickerEffectSound2();
  void PlayWinFireworkSound();
  void PlayChangeSceneSound();

  void PlaySingle(const eng::AudioClipPtr& clip, SourceAudio source = SourceAudio::Effect);
  void PlayOneShot(const eng::AudioClipPtr& clip, SourceAudio source);
  void PlayOneShot(NameMusic name);
  void PlayOneShot(NameMusic name, const eng::AudioClipPtr& clip);
  void PlayOneShot(NameMusic name, const eng::AudioClipPtr& clip, SourceAudio source);
  void PlayOneShot(const eng::AudioClipPtr& clip, SourceAudio source, float volume);
  void PlayMusic(const eng::AudioClipPtr& clip);
  void RandomizeMusic(const std::vector<eng::AudioClipPtr>& choices);
  void RandomizeSfx(const std::vector<eng::AudioClipPtr>& choices);
  void PlayHomeSceneBackgroundMusic();
  void PlayLoadingSceneBackgroundMusic();
  void PauseBGMusic();
  void PauseMusic() { PauseBGMusic(); }
  void ResumeBGMusic();
  void UnPauseMusic() { ResumeBGMusic(); }
  void StopMusic();
  bool IsMusicPlaying() const;
  void SetMusicVolume(float volume);
  void SetSoundVolume(float volume);
  float MusicVolume() const;
  float SoundVolume() const;
  float MasterVolume() const;
  void SetMasterVolume(float) {}  // the master volume is read-only in this game

  void Deserialize(const eng::Json& fields, eng::TemplateReader& reader) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::AudioSource* Source(SourceAudio source) const;
  bool RateLimitPasses(NameMusic name, MusicData*& entry);
  eng::AudioClipPtr currentMusic;
};

// Loads a sound by resource path; a missing file gives nullptr with one warning, so a scene
// whose sounds are not built yet still loads and plays silently.
eng::AudioClipPtr LoadClipOrWarn(const std::string& path);

}  // namespace plv
