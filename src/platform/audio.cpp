// Audio devices and sources.
#include "platform/audio.h"

#include "platform/assets.h"

namespace eng {

AudioClip::~AudioClip() {}

namespace {
class SilentAudioDevice : public AudioDevice {
 public:
  bool LoadClip(AudioClip&) override { return true; }
  void FreeClip(AudioClip&) override {}
  Voice Play(const AudioClip&, float, bool) override { return 0; }
  void Stop(Voice) override {}
  void Pause(Voice, bool) override {}
  void SetVolume(Voice, float) override {}
  bool IsPlaying(Voice) const override { return false; }
};
}  // namespace

std::unique_ptr<AudioDevice> CreateMixerAudioDevice() { return nullptr; }
std::unique_ptr<AudioDevice> CreateSilentAudioDevice() { return std::make_unique<SilentAudioDevice>(); }

bool RecordingAudioDevice::LoadClip(AudioClip&) { return true; }
AudioDevice::Voice RecordingAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  events.push_back({"play", clip.path, volume, loop});
  voices.push_back({clip.path, true, loop, 0});
  return static_cast<Voice>(voices.size());
}
void RecordingAudioDevice::Stop(Voice) {}
void RecordingAudioDevice::Pause(Voice, bool) {}
void RecordingAudioDevice::SetVolume(Voice, float) {}
bool RecordingAudioDevice::IsPlaying(Voice) const { return false; }

void AudioSource::SetVolume(float v) { vol = v; }
void AudioSource::SetMute(bool m) { muted = m; }
void AudioSource::Play() {}
void AudioSource::Stop() {}
void AudioSource::Pause() {}
void AudioSource::UnPause() {}
void AudioSource::PlayOneShot(const AudioClipPtr&, float) {}
bool AudioSource::isPlaying() const { return false; }
void AudioSource::Deserialize(const Json&, TemplateReader&) {}
void AudioSource::Awake() {}
void AudioSource::Update() {}
void AudioSource::OnDestroy() {}
void AudioSource::ApplyVolume() {}

namespace Resources {
std::shared_ptr<AudioClip> LoadAudioClip(const std::string&) { return nullptr; }
}  // namespace Resources

}  // namespace eng
