// Audio devices (SDL2_mixer, silent, recording), clips and sources.
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/template.h"
#include "platform/time.h"

namespace eng {

REGISTER_COMPONENT(AudioSource);

namespace detail {
// What a device hangs on AudioClip::backendHandle; the clip deletes it when it dies, which
// tells the device that made it.
class ClipBackend {
 public:
  virtual ~ClipBackend() = default;
};

// Reads a clip's length from its file without decoding it (headless devices have no mixer):
// an Ogg file's last granule position over its sample rate, or a WAV's data size over its rate.
float ProbeClipLength(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&](size_t at) -> uint32_t {
    if (at + 4 > bytes.size()) return 0;
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
  };
  if (bytes.size() > 44 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0) {
    uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
      uint32_t size = u32(at + 4);
      if (bytes.compare(at, 4, "fmt ") == 0) byteRate = u32(at + 8 + 8);
      if (bytes.compare(at, 4, "data") == 0)
        return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0;
      at += 8 + size + (size & 1);
    }
    return 0;
  }
  if (bytes.compare(0, 4, "OggS") != 0) return 0;
  uint32_t rate = 0;
  size_t vorbis = bytes.find("\x01vorbis");
  if (vorbis != std::string::npos) rate = u32(vorbis + 7 + 4 + 1);
  if (bytes.find("OpusHead") != std::string::npos) rate = 48000;  // Opus granules count at 48 kHz
  if (!rate) return 0;
  size_t last = bytes.rfind("OggS");
  if (last == std::string::npos || last + 14 > bytes.size()) return 0;
  uint64_t granule = u32(last + 6) | static_cast<uint64_t>(u32(last + 10)) << 32;
  return static_cast<float>(static_cast<double>(granule) / rate);
}
}  // namespace detail

AudioClip::~AudioClip() { delete static_cast<detail::ClipBackend*>(backendHandle); }

namespace {

float Clamp01(float v) { return Mathf::Clamp01(v); }

// ---- SDL2_mixer ----

class MixerAudioDevice;

class MixerClip : public detail::ClipBackend {
 public:
  MixerAudioDevice* owner = nullptr;
  Mix_Chunk* chunk = nullptr;  // decoded whole: short sounds
  Mix_Music* music = nullptr;  // read as it plays: long ones (the background music)
  // The chunk resampled for each pitch it was played at, by pitch step (see PitchKey).
  std::map<int, Mix_Chunk*> pitched;
  ~MixerClip() override;
};

// Clips at least this long stream through the mixer's music channel instead of being decoded
// to memory up front (the background music is 42 s: 7.5 MB of samples and 76 ms at start-up).
constexpr float kStreamSeconds = 10.0f;

// Pitches are resampled in steps of 1/200 (under a tenth of a semitone near 1): close pitches
// share one copy of the sound.
constexpr int kPitchSteps = 200;
int PitchKey(float pitch) {
  return static_cast<int>(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * kPitchSteps));
}
// A clip seldom plays at more than a handful of pitches; past this many, copies not playing go.
constexpr size_t kMostPitchedCopies = 24;

class MixerAudioDevice : public AudioDevice {
 public:
  static constexpr int kMaxChannels = 256;

  ~MixerAudioDevice() override {
    if (!opened) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (MixerClip* c : clips) {
      if (c->chunk) Mix_FreeChunk(c->chunk);
      for (auto& [key, chunk] : c->pitched) Mix_FreeChunk(chunk);
      c->pitched.clear();
      if (c->music) Mix_FreeMusic(c->music);
      c->chunk = nullptr;
      c->music = nullptr;
      c->owner = nullptr;
    }
    clips.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warning(std::string("audio: no audio subsystem: ") + SDL_GetError());
      return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      Log::Warning(std::string("audio: no audio device: ") + Mix_GetError());
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_QuerySpec(&frequency, &format, &channels);
    bytesPerSecond = frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    channelCount = Mix_AllocateChannels(32);
    generations.assign(kMaxChannels, 0);
    lengths.assign(kMaxChannels, 0);
    opened = true;
    return true;
  }

  bool LoadClip(AudioClip& clip) override {
    if (auto* have = static_cast<MixerClip*>(static_cast<detail::ClipBackend*>(clip.backendHandle)))
      if (have->owner == this && (have->chunk || have->music)) return true;
    std::string file = Resources::Resolve(clip.path);
    if (file.empty()) file = clip.path;  // already a file path (tests, tools)
    if (clip.length <= 0) clip.length = detail::ProbeClipLength(file);
    if (clip.length >= kStreamSeconds) {
      if (Mix_Music* music = Mix_LoadMUS(file.c_str())) {
        delete static_cast<detail::ClipBackend*>(clip.backendHandle);
        auto* backend = new MixerClip;
        backend->owner = this;
        backend->music = music;
        clip.backendHandle = static_cast<detail::ClipBackend*>(backend);
        clips.insert(backend);
        return true;
      }
      Log::Warning("audio: cannot stream " + clip.path + " (" + Mix_GetError() + "); decoding it whole");
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
      Log::Error("audio: cannot read " + clip.path + ": " + Mix_GetError());
      return false;
    }
    delete static_cast<detail::ClipBackend*>(clip.backendHandle);
    auto* backend = new MixerClip;
    backend->owner = this;
    backend->chunk = chunk;
    clip.backendHandle = static_cast<detail::ClipBackend*>(backend);
    clips.insert(backend);
    if (bytesPerSecond > 0)
      clip.length = static_cast<float>(chunk->alen) / static_cast<float>(bytesPerSecond);
    return true;
  }

  void FreeClip(AudioClip& clip) override {
    auto* backend = static_cast<MixerClip*>(static_cast<detail::ClipBackend*>(clip.backendHandle));
    if (!backend || backend->owner != this) return;
    Release(backend);
  }

  void Release(MixerClip* backend) {
    // Mixer frees nothing that still plays: halt the channels using the chunk first.
    for (int ch = 0; ch < channelCount; ++ch)
      if (Mix_Playing(ch) && Owns(backend, Mix_GetChunk(ch))) Mix_HaltChannel(ch);
    if (backend->chunk) Mix_FreeChunk(backend->chunk);
    for (auto& [key, chunk] : backend->pitched) Mix_FreeChunk(chunk);
    backend->pitched.clear();
    backend->chunk = nullptr;
    if (backend->music) {
      if (backend == streaming) {
        Mix_HaltMusic();
        streaming = nullptr;
      }
      Mix_FreeMusic(backend->music);
      backend->music = nullptr;
    }
    backend->owner = nullptr;
    clips.erase(backend);
  }

  Voice Play(const AudioClip& clip, float volume, bool loop, float pitch) override {
    if (!LoadClip(const_cast<AudioClip&>(clip))) return 0;
    auto* backend = static_cast<MixerClip*>(static_cast<detail::ClipBackend*>(clip.backendHandle));
    if (backend->music) {
      // One stream at a time: a second long clip takes the music channel over. It plays at its
      // own pitch: the mixer cannot resample a stream.
      (void)pitch;
      if (Mix_PlayMusic(backend->music, loop ? -1 : 1) != 0) {
        Log::Warning("audio: cannot play " + clip.path + ": " + Mix_GetError());
        return 0;
      }
      Mix_VolumeMusic(static_cast<int>(Clamp01(volume) * MIX_MAX_VOLUME + 0.5f));
      streaming = backend;
      musicLength = clip.length;
      return --musicVoice;
    }
    Mix_Chunk* chunk = AtPitch(backend, pitch, clip.path);
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && channelCount < kMaxChannels) {
      // Every channel busy: one-shots overlap freely, so grow rather than cut one off.
      channelCount = Mix_AllocateChannels(std::min(kMaxChannels, channelCount * 2));
      channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
      Log::Warning("audio: no free channel for " + clip.path);
      return 0;
    }
    Mix_Volume(channel, static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
    ++generations[static_cast<size_t>(channel)];
    lengths[static_cast<size_t>(channel)] =
        bytesPerSecond > 0 ? static_cast<float>(chunk->alen) / static_cast<float>(bytesPerSecond) : 0;
    return VoiceOf(channel);
  }

  float PlayedLength(Voice voice) const override {
    if (IsMusic(voice)) return musicLength;
    int ch = ChannelOf(voice);
    return ch >= 0 ? lengths[static_cast<size_t>(ch)] : 0;
  }

  void Stop(Voice voice) override {
    if (IsMusic(voice)) {
      Mix_HaltMusic();
      streaming = nullptr;
      return;
    }
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
  }
  void Pause(Voice voice, bool paused) override {
    if (IsMusic(voice)) {
      if (paused)
        Mix_PauseMusic();
      else
        Mix_ResumeMusic();
      return;
    }
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused)
      Mix_Pause(ch);
    else
      Mix_Resume(ch);
  }
  void SetVolume(Voice voice, float volume) override {
    if (IsMusic(voice)) {
      Mix_VolumeMusic(static_cast<int>(Clamp01(volume) * MIX_MAX_VOLUME + 0.5f));
      return;
    }
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
  }
  bool IsPlaying(Voice voice) const override {
    if (voice < 0) return voice == musicVoice && streaming && Mix_PlayingMusic();
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch);
  }
  void PauseAll(bool paused) override {
    if (paused) {
      for (int ch = 0; ch < channelCount; ++ch)
        if (Mix_Playing(ch) && !Mix_Paused(ch)) {
          Mix_Pause(ch);
          pausedByAll.push_back(VoiceOf(ch));
        }
      if (streaming && Mix_PlayingMusic() && !Mix_PausedMusic()) {
        Mix_PauseMusic();
        pausedByAll.push_back(musicVoice);
      }
      return;
    }
    for (Voice voice : pausedByAll) {
      if (IsMusic(voice))
        Mix_ResumeMusic();
      else if (int ch = ChannelOf(voice); ch >= 0)
        Mix_Resume(ch);
    }
    pausedByAll.clear();
  }

 private:
  // A voice names a channel and the play that started on it, so a stale voice never touches
  // a later sound on the same channel.
  Voice VoiceOf(int channel) const {
    return generations[static_cast<size_t>(channel)] * kMaxChannels + channel + 1;
  }
  int ChannelOf(Voice voice) const {
    if (voice <= 0) return -1;
    int channel = (voice - 1) % kMaxChannels;
    int generation = (voice - 1) / kMaxChannels;
    if (channel >= channelCount || generations[static_cast<size_t>(channel)] != generation) return -1;
    return channel;
  }

  static bool Owns(const MixerClip* backend, const Mix_Chunk* chunk) {
    if (!chunk) return false;
    if (chunk == backend->chunk) return true;
    for (auto& [key, c] : backend->pitched)
      if (c == chunk) return true;
    return false;
  }
  bool ChunkPlaying(const Mix_Chunk* chunk) const {
    for (int ch = 0; ch < channelCount; ++ch)
      if (Mix_Playing(ch) && Mix_GetChunk(ch) == chunk) return true;
    return false;
  }

  // The mixer has no pitch control: a pitch is a copy of the sound resampled as if it had been
  // recorded at pitch x the output rate, so it plays that much faster and higher. Made on the
  // first play at that pitch and kept with the clip. Answers the clip's own chunk for pitch 1
  // and whenever a copy cannot be made.
  Mix_Chunk* AtPitch(MixerClip* backend, float pitch, const std::string& path) {
    const int key = PitchKey(pitch);
    if (key == kPitchSteps || !backend->chunk) return backend->chunk;
    if (auto it = backend->pitched.find(key); it != backend->pitched.end()) return it->second;
    if (backend->pitched.size() >= kMostPitchedCopies)
      for (auto it = backend->pitched.begin(); it != backend->pitched.end();) {
        if (ChunkPlaying(it->second)) {
          ++it;
          continue;
        }
        Mix_FreeChunk(it->second);
        it = backend->pitched.erase(it);
      }
    const int sourceRate = static_cast<int>(std::lround(static_cast<double>(frequency) * key / kPitchSteps));
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), sourceRate, format,
                                                 static_cast<Uint8>(channels), frequency);
    Uint8* bytes = nullptr;
    int size = 0;
    const int frame = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    // The resampler holds back the last few hundred frames of what it is given, even when
    // flushed: silence after the sound pushes them out, and the copy is cut to its exact length.
    std::vector<Uint8> tail(static_cast<size_t>(std::max(frame, 1)) * 1024, 0);
    if (!SDL_AUDIO_ISSIGNED(format))
      for (size_t i = 0; i < tail.size(); ++i)
        tail[i] = SDL_AUDIO_BITSIZE(format) == 8 || (i % 2 == 1) == !SDL_AUDIO_ISBIGENDIAN(format) ? 0x80 : 0;
    if (stream && frame > 0 &&
        SDL_AudioStreamPut(stream, backend->chunk->abuf, static_cast<int>(backend->chunk->alen)) == 0 &&
        SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
      const Uint32 sourceFrames = backend->chunk->alen / static_cast<Uint32>(frame);  // whole frames
      const double frames = static_cast<double>(sourceFrames) * frequency / sourceRate;
      size = std::min(SDL_AudioStreamAvailable(stream), static_cast<int>(std::lround(frames)) * frame);
      bytes = size > 0 ? static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(size))) : nullptr;
      if (bytes) size = SDL_AudioStreamGet(stream, bytes, size);
    }
    if (stream) SDL_FreeAudioStream(stream);
    if (!bytes || size <= 0) {
      SDL_free(bytes);
      static bool told = false;
      if (!told)
        Log::Warning("audio: cannot change the pitch of " + path + " (" + SDL_GetError() +
                     "); it plays as it is");
      told = true;
      return backend->chunk;
    }
    // Owned by the mixer's free: `allocated` makes Mix_FreeChunk release the bytes too.
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
      SDL_free(bytes);
      return backend->chunk;
    }
    chunk->allocated = 1;
    chunk->abuf = bytes;
    chunk->alen = static_cast<Uint32>(size);
    chunk->volume = backend->chunk->volume;
    backend->pitched[key] = chunk;
    return chunk;
  }

  // Music voices are negative, one new one a play, so a stale one never touches a later play.
  bool IsMusic(Voice voice) const { return voice < 0 && voice == musicVoice && streaming; }

  bool opened = false;
  MixerClip* streaming = nullptr;  // what the music channel plays
  Voice musicVoice = 0;
  float musicLength = 0;
  std::set<MixerClip*> clips;
  std::vector<int> generations;
  std::vector<float> lengths;      // seconds of what each channel last started
  std::vector<Voice> pausedByAll;  // what PauseAll(true) paused, to resume just those
  int channelCount = 0;
  int frequency = 44100;
  Uint16 format = MIX_DEFAULT_FORMAT;
  int channels = 2;
  int bytesPerSecond = 0;
};

MixerClip::~MixerClip() {
  if (owner) owner->Release(this);
}

// ---- silent ----

class SilentAudioDevice : public AudioDevice {
 public:
  bool LoadClip(AudioClip& clip) override {
    if (clip.length <= 0) {
      std::string file = Resources::Resolve(clip.path);
      clip.length = detail::ProbeClipLength(file.empty() ? clip.path : file);
    }
    return true;
  }
  void FreeClip(AudioClip&) override {}
  Voice Play(const AudioClip&, float, bool, float) override { return 0; }
  float PlayedLength(Voice) const override { return 0; }
  void Stop(Voice) override {}
  void Pause(Voice, bool) override {}
  void SetVolume(Voice, float) override {}
  bool IsPlaying(Voice) const override { return false; }
  void PauseAll(bool) override {}
};

}  // namespace

std::unique_ptr<AudioDevice> CreateMixerAudioDevice() {
  auto device = std::make_unique<MixerAudioDevice>();
  if (!device->Open()) return nullptr;
  return device;
}

std::unique_ptr<AudioDevice> CreateSilentAudioDevice() { return std::make_unique<SilentAudioDevice>(); }

// ---- recording ----

bool RecordingAudioDevice::LoadClip(AudioClip& clip) {
  if (clip.length <= 0) {
    std::string file = Resources::Resolve(clip.path);
    clip.length = detail::ProbeClipLength(file.empty() ? clip.path : file);
  }
  return true;
}

AudioDevice::Voice RecordingAudioDevice::Play(const AudioClip& clip, float volume, bool loop, float pitch) {
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  events.push_back({"play", clip.path, volume, loop, pitch});
  VoiceState v{clip.path, true, loop, 0};
  v.length = clip.length / pitch;
  v.endsAt = Time::unscaledTime() + v.length;
  v.volume = volume;
  voices.push_back(v);
  return static_cast<Voice>(voices.size());
}

float RecordingAudioDevice::PlayedLength(Voice voice) const {
  if (voice <= 0 || voice > static_cast<Voice>(voices.size())) return 0;
  return voices[static_cast<size_t>(voice - 1)].length;
}

RecordingAudioDevice::VoiceState* RecordingAudioDevice::Find(Voice voice) {
  if (voice <= 0 || voice > static_cast<Voice>(voices.size())) return nullptr;
  VoiceState& v = voices[static_cast<size_t>(voice - 1)];
  // A one-shot that has run its length is over, as the mixer would have it.
  if (v.playing && !v.loop && !v.paused && Time::unscaledTime() >= v.endsAt) v.playing = false;
  return v.playing ? &v : nullptr;
}

void RecordingAudioDevice::Stop(Voice voice) {
  if (VoiceState* v = Find(voice)) {
    v->playing = false;
    events.push_back({"stop", v->clip, v->volume, v->loop});
  }
}

void RecordingAudioDevice::Pause(Voice voice, bool paused) {
  VoiceState* v = Find(voice);
  if (!v || v->paused == paused) return;
  v->paused = paused;
  double now = Time::unscaledTime();
  // Paused time does not count towards the end.
  if (paused)
    v->remainingAtPause = v->endsAt - now;
  else
    v->endsAt = now + v->remainingAtPause;
  events.push_back({paused ? "pause" : "resume", v->clip, v->volume, v->loop});
}

void RecordingAudioDevice::SetVolume(Voice voice, float volume) {
  if (VoiceState* v = Find(voice)) {
    v->volume = volume;
    events.push_back({"volume", v->clip, volume, v->loop});
  }
}

bool RecordingAudioDevice::IsPlaying(Voice voice) const {
  return const_cast<RecordingAudioDevice*>(this)->Find(voice) != nullptr;
}

void RecordingAudioDevice::PauseAll(bool paused) {
  if (paused) {
    for (size_t i = 0; i < voices.size(); ++i) {
      Voice voice = static_cast<Voice>(i + 1);
      VoiceState* v = Find(voice);
      if (!v || v->paused) continue;
      Pause(voice, true);
      pausedByAll.push_back(voice);
    }
    return;
  }
  for (Voice voice : pausedByAll) Pause(voice, false);
  pausedByAll.clear();
}

float RecordingAudioDevice::VoiceVolume(Voice voice) const {
  if (voice <= 0 || voice > static_cast<Voice>(voices.size())) return 0;
  return voices[static_cast<size_t>(voice - 1)].volume;
}

int RecordingAudioDevice::PlayingCount() const {
  int n = 0;
  for (size_t i = 0; i < voices.size(); ++i)
    if (IsPlaying(static_cast<Voice>(i + 1))) ++n;
  return n;
}

int RecordingAudioDevice::Count(const std::string& what) const {
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.what == what; }));
}

// ---- sources ----

namespace {
AudioDevice* Device() { return Engine::GetAudio(); }
}  // namespace

float AudioSource::EffectiveVolume(float scale) const { return muted ? 0.f : Clamp01(vol * scale); }

bool AudioSource::SameDevice() const { return voiceDevice && voiceDevice == Device(); }

void AudioSource::SetVolume(float v) {
  vol = Clamp01(v);
  ApplyVolume();
}

void AudioSource::SetMute(bool m) {
  muted = m;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  if (!SameDevice()) return;
  if (mainVoice && voiceDevice->IsPlaying(mainVoice)) voiceDevice->SetVolume(mainVoice, EffectiveVolume(1));
  for (auto& shot : oneShots)
    if (voiceDevice->IsPlaying(shot.voice)) voiceDevice->SetVolume(shot.voice, EffectiveVolume(shot.scale));
}

void AudioSource::Play() {
  AudioDevice* device = Device();
  if (!device || !clip) return;
  if (SameDevice() && mainVoice) voiceDevice->Stop(mainVoice);
  if (!SameDevice()) {
    // A new device (tests swap them): voices of the old one mean nothing here.
    mainVoice = 0;
    oneShots.clear();
  }
  voiceDevice = device;
  paused = false;
  mainVoice = device->Play(*clip, EffectiveVolume(1), loop, pitch);
}

void AudioSource::Stop() {
  if (SameDevice()) {
    if (mainVoice) voiceDevice->Stop(mainVoice);
    for (auto& shot : oneShots) voiceDevice->Stop(shot.voice);
  }
  mainVoice = 0;
  oneShots.clear();
  paused = false;
}

void AudioSource::Pause() {
  if (!SameDevice() || paused) return;
  paused = true;
  if (mainVoice) voiceDevice->Pause(mainVoice, true);
  for (auto& shot : oneShots) voiceDevice->Pause(shot.voice, true);
}

void AudioSource::UnPause() {
  if (!SameDevice() || !paused) return;
  paused = false;
  if (mainVoice) voiceDevice->Pause(mainVoice, false);
  for (auto& shot : oneShots) voiceDevice->Pause(shot.voice, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  AudioDevice* device = Device();
  if (!device || !oneShot) return;
  if (!SameDevice()) {
    mainVoice = 0;
    oneShots.clear();
  }
  voiceDevice = device;
  AudioDevice::Voice voice = device->Play(*oneShot, EffectiveVolume(volumeScale), false, pitch);
  if (voice) oneShots.push_back({voice, volumeScale});
}

bool AudioSource::isPlaying() const {
  if (!SameDevice() || paused) return false;
  if (mainVoice && voiceDevice->IsPlaying(mainVoice)) return true;
  for (auto& shot : oneShots)
    if (voiceDevice->IsPlaying(shot.voice)) return true;
  return false;
}

void AudioSource::Deserialize(const Json& f, TemplateReader& reader) {
  Component::Deserialize(f, reader);
  reader.Read(f, "clip", clip);
  reader.Read(f, "loop", loop);
  reader.Read(f, "playOnAwake", playOnAwake);
  reader.Read(f, "pitch", pitch);
  float v = vol;
  if (reader.Read(f, "volume", v)) vol = Clamp01(v);
  reader.Read(f, "mute", muted);
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  if (!SameDevice()) return;
  // Forget one-shots that have ended, so a busy button does not grow the list.
  oneShots.erase(std::remove_if(oneShots.begin(), oneShots.end(),
                                [&](const OneShot& s) { return !voiceDevice->IsPlaying(s.voice); }),
                 oneShots.end());
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

// ---- clips by resource path ----

namespace Resources {

namespace {
std::mutex g_clipMutex;
std::map<std::string, AudioClipPtr>& ClipCache() {
  static std::map<std::string, AudioClipPtr> cache;
  return cache;
}
}  // namespace

void ClearAudioCache() {
  std::lock_guard lock(g_clipMutex);
  ClipCache().clear();
}

// Resources::ClearCache empties this cache too.
static const bool g_clearerAdded = [] {
  AddCacheClearer(ClearAudioCache);
  return true;
}();

std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path) {
  auto& mutex = g_clipMutex;
  auto& cache = ClipCache();
  {
    std::lock_guard lock(mutex);
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
  }
  std::string file = Resolve(path);
  if (file.empty()) {
    Log::Error("audio: no sound " + path);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->path = path;
  clip->length = detail::ProbeClipLength(file);
  // The device decodes now (on the main thread) so the first play does not stall a frame.
  if (AudioDevice* device = Engine::GetAudio(); device && MainThread::IsMainThread())
    if (!device->LoadClip(*clip)) return nullptr;
  std::lock_guard lock(mutex);
  return cache.emplace(path, clip).first->second;
}

}  // namespace Resources

}  // namespace eng
