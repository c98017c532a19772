// Audio on SDL2_mixer: clips and sources (music, effects, UI). A silent twin for headless runs
// and a recording twin for tests stand behind the same device interface.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"

namespace eng {

using Json = nlohmann::json;  // as in template.h; object.h only forward-declares it

class AudioClip {
 public:
  std::string path;
  float length = 0;               // seconds
  void* backendHandle = nullptr;  // the device's decoded chunk
  ~AudioClip();
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  using Voice = int;                           // 0: none
  virtual bool LoadClip(AudioClip& clip) = 0;  // decodes the file at clip.path
  virtual void FreeClip(AudioClip& clip) = 0;
  // Plays the clip at a pitch: 2 an octave up in half the time, 0.5 an octave down in twice
  // the time (kept within 0.25..4). The pitch of a voice is fixed when it starts.
  virtual Voice Play(const AudioClip& clip, float volume, bool loop, float pitch) = 0;
  Voice Play(const AudioClip& clip, float volume, bool loop) { return Play(clip, volume, loop, 1.0f); }
  // Seconds one pass of the voice lasts, its pitch applied (0 for no such voice, or unknown).
  virtual float PlayedLength(Voice voice) const = 0;
  virtual void Stop(Voice voice) = 0;
  virtual void Pause(Voice voice, bool paused) = 0;
  virtual void SetVolume(Voice voice, float volume) = 0;
  virtual bool IsPlaying(Voice voice) const = 0;
  // Pauses every sound now playing (true), or resumes just those (false): the game is covered
  // by a full-screen advertisement. Sounds paused on their own stay paused.
  virtual void PauseAll(bool paused) = 0;
  virtual void Update() {}  // once a frame
};

// The pitch range devices play: what lies outside is brought to its nearest end.
constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;

std::unique_ptr<AudioDevice> CreateMixerAudioDevice();  // nullptr (logged) when no audio device
std::unique_ptr<AudioDevice> CreateSilentAudioDevice();

namespace Resources {
void ClearAudioCache();  // Resources::ClearCache does it too
}  // namespace Resources

// Records every call (tests).
class RecordingAudioDevice : public AudioDevice {
 public:
  struct Event {
    std::string what;  // "play", "stop", "pause", "resume", "volume"
    std::string clip;
    float volume = 0;
    bool loop = false;
    float pitch = 1;
  };
  std::vector<Event> events;
  bool LoadClip(AudioClip& clip) override;
  void FreeClip(AudioClip&) override {}
  using AudioDevice::Play;
  Voice Play(const AudioClip& clip, float volume, bool loop, float pitch) override;
  float PlayedLength(Voice voice) const override;
  void Stop(Voice voice) override;
  void Pause(Voice voice, bool paused) override;
  void SetVolume(Voice voice, float volume) override;
  bool IsPlaying(Voice voice) const override;
  void PauseAll(bool paused) override;  // records "pause" / "resume" per voice it touches
  // Readings for tests. A voice ends after its clip's length over its pitch (Time::unscaledTime),
  // unless it loops.
  float VoiceVolume(Voice voice) const;
  int PlayingCount() const;
  int Count(const std::string& what) const;  // events of one kind

 private:
  struct VoiceState {
    std::string clip;
    bool playing;
    bool loop;
    double endsAt;
    float length = 0;  // one pass, pitch applied
    float volume = 1;
    bool paused = false;
    double remainingAtPause = 0;
  };
  VoiceState* Find(Voice voice);  // a voice still playing (or paused), else nullptr
  std::vector<VoiceState> voices;
  std::vector<Voice> pausedByAll;
};

// A sound source on an object: one main voice (clip, play, stop, pause, loop) and any number of
// overlapping one-shots. Changing volume or mute changes what is already playing.
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;
  bool playOnAwake = false;
  // What the next plays start at, the main voice and one-shots alike (1: as recorded); a change
  // leaves what already plays as it is.
  float pitch = 1;

  float volume() const { return vol; }
  void SetVolume(float v);
  bool mute() const { return muted; }
  void SetMute(bool m);

  void Play();
  void Stop();  // the main voice and every one-shot
  void Pause();
  void UnPause();
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  bool isPlaying() const;
  void Deserialize(const Json& fields, TemplateReader& reader) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;  // a disabled source falls silent
  void OnDestroy() override;

 private:
  void ApplyVolume();
  float EffectiveVolume(float scale) const;
  bool SameDevice() const;
  AudioDevice* voiceDevice = nullptr;  // the device the voices below belong to
  bool paused = false;
  float vol = 1;
  bool muted = false;
  int mainVoice = 0;
  struct OneShot {
    int voice;
    float scale;
  };
  std::vector<OneShot> oneShots;
};

}  // namespace eng
