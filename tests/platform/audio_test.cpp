// Audio: the recording twin through AudioSource (live volume, overlapping one-shots, pause,
// stop), clip lengths read from files, and the mixer device on SDL's dummy driver.
#include "platform/audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"

namespace eng {
namespace {

// Makes a clip without a file. The recording device needs nothing but the length to know when a
// play ends.
AudioClipPtr Clip(const std::string& name, float length) {
  auto c = std::make_shared<AudioClip>();
  c->path = name;
  c->length = length;
  return c;
}

// A mono 16-bit WAV of silence.
void WriteWav(const std::string& path, int rate, float seconds) {
  // Part samples are cut off: 22050 × 0.25 is 5512.5, so 5512 samples and 11024 bytes are written.
  // The lengths read back are compared with a tolerance for that reason.
  uint32_t samples = static_cast<uint32_t>(rate * seconds);
  uint32_t dataSize = samples * 2;
  std::ofstream out(path, std::ios::binary);
  // Numbers are written in the host's byte order, which is the WAV order on a little-endian
  // machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts all that follows it: 4 bytes of WAVE, 24 of the format chunk, 8 of the
  // data chunk's header, then the samples.
  u32(36 + dataSize);
  out.write("WAVEfmt ", 8);
  // The format block: 16 bytes long, plain PCM, one channel, the sample rate, then bytes per
  // second, bytes per sample and bits per sample.
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataSize);
  std::string zeros(dataSize, '\0');
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

// Runs AudioSource against a device that only records what it is asked to do. Time moves only
// through Run, so a test can stop just before or just after a sound's end.
class AudioSources : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 64;
    ASSERT_TRUE(Engine::Init(options));
    auto device = std::make_unique<RecordingAudioDevice>();
    // The engine takes ownership of the device on the next line. The plain pointer is taken before
    // the move and may be used until Shutdown.
    recorder = device.get();
    Engine::SetAudio(std::move(device));
    source = GameObject::Create("Music")->AddComponent<AudioSource>();
  }
  void TearDown() override { Engine::Shutdown(); }
  void Run(float seconds) {
    int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) Engine::Step(1.0 / 60);
  }
  RecordingAudioDevice* recorder = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSources, VolumeChangesActOnWhatIsPlaying) {
  source->clip = Clip("music.ogg", 30);
  source->loop = true;
  source->SetVolume(0.8f);
  source->Play();
  // Setting the volume before Play sent nothing to the device; the value travels with the play
  // event.
  ASSERT_EQ(recorder->events.size(), 1u);
  EXPECT_EQ(recorder->events[0].what, "play");
  EXPECT_FLOAT_EQ(recorder->events[0].volume, 0.8f);
  EXPECT_TRUE(recorder->events[0].loop);
  source->PlayOneShot(Clip("pop.ogg", 5), 0.5f);
  source->SetVolume(0.4f);
  // Both voices hear it: the main at 0.4, the one-shot at its scale of it.
  EXPECT_EQ(recorder->Count("volume"), 2);
  // Voices are numbered from 1 in the order they were played: 1 is the music, 2 the one-shot. The
  // one-shot keeps its scale, so it sounds at 0.5 × 0.4 = 0.2.
  EXPECT_FLOAT_EQ(recorder->VoiceVolume(1), 0.4f);
  EXPECT_FLOAT_EQ(recorder->VoiceVolume(2), 0.2f);
  // Muting sends 0 to both voices but leaves the source's own volume at 0.4, which is what
  // unmuting brings back.
  source->SetMute(true);
  EXPECT_FLOAT_EQ(recorder->VoiceVolume(1), 0);
  EXPECT_FLOAT_EQ(recorder->VoiceVolume(2), 0);
  EXPECT_TRUE(source->mute());
  source->SetMute(false);
  EXPECT_FLOAT_EQ(recorder->VoiceVolume(1), 0.4f);
  EXPECT_FLOAT_EQ(source->volume(), 0.4f);
}

TEST_F(AudioSources, OneShotsOverlapAndEndOnTheirOwn) {
  auto pop = Clip("pop.ogg", 0.5f);
  source->PlayOneShot(pop);
  Run(0.2f);
  // These two start 0.2 seconds after the first. At 0.6 the first is over and they have played 0.4
  // of their half second; at 0.8 they are over too.
  source->PlayOneShot(pop);
  source->PlayOneShot(pop, 0.3f);
  EXPECT_EQ(recorder->Count("play"), 3);
  EXPECT_EQ(recorder->PlayingCount(), 3);
  EXPECT_TRUE(source->isPlaying());
  Run(0.4f);  // the first has run its half second
  EXPECT_EQ(recorder->PlayingCount(), 2);
  Run(0.2f);
  EXPECT_EQ(recorder->PlayingCount(), 0);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(recorder->Count("stop"), 0);  // they ended, nobody stopped them
}

TEST_F(AudioSources, PlayRestartsTheMainVoiceAndStopSilencesAll) {
  source->clip = Clip("theme.ogg", 10);
  source->Play();
  source->Play();
  EXPECT_EQ(recorder->Count("play"), 2);
  // Only the second Play had something to stop. The Stop below ends the main voice and the
  // one-shot, which brings the count to 3.
  EXPECT_EQ(recorder->Count("stop"), 1);
  source->PlayOneShot(Clip("pop.ogg", 3));
  source->Stop();
  EXPECT_EQ(recorder->Count("stop"), 3);
  EXPECT_EQ(recorder->PlayingCount(), 0);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSources, PausedTimeDoesNotCount) {
  source->clip = Clip("jingle.ogg", 0.5f);
  source->Play();
  Run(0.25f);
  source->Pause();
  EXPECT_EQ(recorder->Count("pause"), 1);
  EXPECT_FALSE(source->isPlaying());
  // The pause is twice the clip's length, so a clock that kept running would have ended the sound
  // by now. Only 0.25 + 0.3 = 0.55 seconds count against its 0.5.
  Run(1);
  source->UnPause();
  EXPECT_EQ(recorder->Count("resume"), 1);
  EXPECT_TRUE(source->isPlaying());
  Run(0.3f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSources, LoopsOutliveTheirLengthAndDisablingSilences) {
  source->clip = Clip("music.ogg", 0.1f);
  source->loop = true;
  source->Play();
  // Five times the clip's length: only the loop keeps it playing.
  Run(0.5f);
  EXPECT_TRUE(source->isPlaying());
  source->SetEnabled(false);
  EXPECT_EQ(recorder->Count("stop"), 1);
  EXPECT_FALSE(source->isPlaying());
}

// A sound lasts its length divided by the pitch, once the pitch is held within its limits. Pitch
// 10 is held at 4, so a second lasts 0.25; pitch 0 is held at 0.25, so it lasts 4.
TEST_F(AudioSources, PitchSetsHowLongEachPlayLasts) {
  struct Case {
    float pitch, seconds;
  } cases[] = {{1, 1},      {2, 0.5f}, {0.5f, 2}, {1.05f, 1 / 1.05f},
               {10, 0.25f}, {0, 4}};  // the last two: kept in 0.25..4
  for (auto& c : cases) {
    source->clip = Clip("beep", 1);
    source->pitch = c.pitch;
    source->Play();
    EXPECT_NEAR(recorder->events.back().pitch, std::clamp(c.pitch, kMinPitch, kMaxPitch), 1e-6) << c.pitch;
    // Looks 0.05 seconds before the expected end and again 0.05 after it, so an error either way
    // is caught.
    Run(c.seconds - 0.05f);
    EXPECT_TRUE(source->isPlaying()) << "pitch " << c.pitch;
    Run(0.1f);
    EXPECT_FALSE(source->isPlaying()) << "pitch " << c.pitch;
  }
  // One-shots take the source's pitch; a change of pitch leaves what plays alone.
  source->pitch = 2;
  // Started at pitch 2, the one-second click lasts half a second. Had the change to 1 reached it,
  // it would still be playing at 0.55.
  source->PlayOneShot(Clip("click", 1));
  source->pitch = 1;
  Run(0.55f);
  EXPECT_FALSE(source->isPlaying());
}

// Playing without a clip must not even reach the device.
TEST_F(AudioSources, NoClipNoSound) {
  source->Play();
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(recorder->events.empty());
}

TEST(AudioClips, LengthsAreReadFromWavAndOggFiles) {
  auto dir = std::filesystem::temp_directory_path() / "plivane_audio_test";
  std::filesystem::create_directories(dir);
  WriteWav((dir / "beep.wav").string(), 22050, 0.25f);
  // An Ogg stream needs only its identification header and last page for the length.
  {
    // Just enough of a first page to be recognised: the page mark, a header of zeros, then the
    // Vorbis identification header with its channel count and sample rate.
    std::string bytes = "OggS";
    bytes += std::string(24, '\0');
    bytes += "\x01vorbis";
    uint32_t version = 0, rate = 22050;
    bytes.append(reinterpret_cast<const char*>(&version), 4);
    bytes += '\x02';
    bytes.append(reinterpret_cast<const char*>(&rate), 4);
    bytes += std::string(20, '\0');
    std::string last = "OggS";
    last += '\0';
    last += '\x04';
    // The last page holds the position of the final sample, and the length is that over the rate:
    // 44100 / 22050 = 2 seconds.
    uint64_t granule = 44100;
    last.append(reinterpret_cast<const char*>(&granule), 8);
    last += std::string(12, '\0');
    std::ofstream((dir / "fake.ogg").string(), std::ios::binary) << bytes << last;
  }
  // The root is shared by the whole program, so it is kept and put back at the end.
  std::string previous = Resources::Root();
  Resources::SetRoot(dir.string());
  // The cache is emptied before loading, so the names are read from the new root, and again at the
  // end, so no clip from the deleted directory stays behind.
  Resources::ClearAudioCache();
  auto wav = Resources::LoadAudioClip("beep.wav");
  ASSERT_NE(wav, nullptr);
  EXPECT_NEAR(wav->length, 0.25f, 1e-3f);
  EXPECT_EQ(Resources::LoadAudioClip("beep.wav"), wav);  // cached
  auto ogg = Resources::LoadAudioClip("fake.ogg");
  ASSERT_NE(ogg, nullptr);
  EXPECT_NEAR(ogg->length, 2.0f, 1e-3f);
  {
    // A missing file gives a null clip and a log line that names it.
    LogCapture capture;
    EXPECT_EQ(Resources::LoadAudioClip("missing.ogg"), nullptr);
    EXPECT_TRUE(capture.Contains("missing.ogg"));
  }
  Resources::ClearAudioCache();
  Resources::SetRoot(previous);
  std::filesystem::remove_all(dir);
}

TEST(AudioMixer, PlaysStopsAndForgetsStaleVoicesOnTheDummyDriver) {
  auto dir = std::filesystem::temp_directory_path() / "plivane_mixer_test";
  std::filesystem::create_directories(dir);
  std::string wav = (dir / "tone.wav").string();
  WriteWav(wav, 44100, 2);
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // The value is copied at once, because the pointer from getenv may stop being valid when setenv
  // changes the variable.
  std::string saved = before ? before : "";
  // This has to be set before the device is created, since SDL reads it when it opens the audio.
  // The dummy driver needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    // The device lives in this inner block, so it is closed before the variable is put back and
    // the files are deleted.
    auto device = CreateMixerAudioDevice();
    ASSERT_NE(device, nullptr);
    auto clip = std::make_shared<AudioClip>();
    clip->path = wav;  // a file path: the mixer reads it as it is
    ASSERT_TRUE(device->LoadClip(*clip));
    EXPECT_NEAR(clip->length, 2.0f, 0.01f);
    auto voice = device->Play(*clip, 0.5f, false);
    ASSERT_NE(voice, 0);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->SetVolume(voice, 0.1f);
    device->Pause(voice, true);
    device->Pause(voice, false);
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
    // Looped, so that it is still playing when the checks further down ask about it.
    auto again = device->Play(*clip, 1, true);
    EXPECT_NE(again, voice);  // maybe the same channel, never the same voice
    device->Stop(voice);      // stale: must not stop the new play
    EXPECT_TRUE(device->IsPlaying(again));
    // Many overlapping one-shots: the mixer grows its channels instead of cutting any off.
    std::vector<AudioDevice::Voice> voices;
    // SDL_mixer starts with eight channels, so forty plays at once on top of the loop do not fit
    // without more.
    for (int i = 0; i < 40; ++i) voices.push_back(device->Play(*clip, 1, false));
    for (auto v : voices) EXPECT_TRUE(device->IsPlaying(v));
    clip.reset();  // freed while playing: the device halts and frees the chunk
    EXPECT_FALSE(device->IsPlaying(again));
  }
  // An empty saved value stands for a variable that was not set, so it is removed instead of being
  // set to nothing.
  if (saved.empty())
    unsetenv("SDL_AUDIODRIVER");
  else
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  std::filesystem::remove_all(dir);
}

TEST(AudioMixer, PitchResamplesTheSoundOnTheDummyDriver) {
  auto dir = std::filesystem::temp_directory_path() / "plivane_mixer_pitch_test";
  std::filesystem::create_directories(dir);
  std::string wav = (dir / "tone.wav").string();
  WriteWav(wav, 22050, 2);  // another rate than the device's: the mixer converts it first
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    auto device = CreateMixerAudioDevice();
    ASSERT_NE(device, nullptr);
    auto clip = std::make_shared<AudioClip>();
    clip->path = wav;
    ASSERT_TRUE(device->LoadClip(*clip));
    // The expected time is the two seconds divided by the pitch, about 1.905 at 1.05. Pitch 2
    // comes twice, so a pitch that was already used is asked for again.
    struct Case {
      float pitch, seconds;
    } cases[] = {{1, 2}, {2, 1}, {0.5f, 4}, {1.05f, 2 / 1.05f}, {0.95f, 2 / 0.95f}, {2, 1}};
    for (auto& c : cases) {
      auto voice = device->Play(*clip, 1, false, c.pitch);
      ASSERT_NE(voice, 0) << c.pitch;
      EXPECT_TRUE(device->IsPlaying(voice));
      // Asks the device how long the play will last, so the test need not wait for the sound.
      EXPECT_NEAR(device->PlayedLength(voice), c.seconds, 0.01f) << "pitch " << c.pitch;
    }
    auto pitched = device->Play(*clip, 1, true, 1.5f);
    clip.reset();  // its pitched copies go with it, halted first
    EXPECT_FALSE(device->IsPlaying(pitched));
  }
  if (saved.empty())
    unsetenv("SDL_AUDIODRIVER");
  else
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  std::filesystem::remove_all(dir);
}

// The background music is long: it plays from its file through the mixer's music stream, beside
// the short sounds, with the same voice rules.
TEST(AudioMixer, LongClipsStreamBesideShortOnes) {
  auto dir = std::filesystem::temp_directory_path() / "plivane_mixer_stream_test";
  std::filesystem::create_directories(dir);
  std::string longWav = (dir / "music.wav").string(), shortWav = (dir / "beep.wav").string();
  // The low rate keeps the twelve-second file small: 96000 samples, or 192000 bytes of sound.
  WriteWav(longWav, 8000, 12);
  WriteWav(shortWav, 8000, 1);
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    auto device = CreateMixerAudioDevice();
    ASSERT_NE(device, nullptr);
    auto music = std::make_shared<AudioClip>();
    music->path = longWav;
    auto beep = std::make_shared<AudioClip>();
    beep->path = shortWav;
    ASSERT_TRUE(device->LoadClip(*music));
    ASSERT_TRUE(device->LoadClip(*beep));
    EXPECT_NEAR(music->length, 12.0f, 0.01f);
    // The looped beep plays on a channel through the whole test and shows that nothing done to the
    // stream touches it.
    auto effect = device->Play(*beep, 1, true);
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "a short sound went to the stream";
    auto voice = device->Play(*music, 0.5f, true);
    ASSERT_NE(voice, 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "the long clip is not streamed";
    EXPECT_TRUE(device->IsPlaying(voice));
    EXPECT_NEAR(device->PlayedLength(voice), 12.0f, 0.01f);
    EXPECT_TRUE(device->IsPlaying(effect));
    device->SetVolume(voice, 0.25f);
    // Passing -1 reads the music volume without changing it. SDL_mixer's full volume is 128, so
    // 0.25 gives 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    device->PauseAll(true);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    device->PauseAll(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // The voice's own pause and the pause of everything are kept apart: resuming everything must
    // not wake a voice that was paused by itself.
    device->Pause(voice, true);
    device->PauseAll(true);
    device->PauseAll(false);
    EXPECT_EQ(Mix_PausedMusic(), 1) << "paused on its own, it stays paused";
    device->Pause(voice, false);
    // SDL_mixer plays one piece of music at a time, so this play takes the stream over and the
    // earlier voice is finished, as the checks below confirm.
    auto again = device->Play(*music, 1, true);
    EXPECT_NE(again, voice);
    device->Stop(voice);  // stale: must not stop the new play
    EXPECT_TRUE(device->IsPlaying(again));
    EXPECT_FALSE(device->IsPlaying(voice));
    device->Stop(again);
    EXPECT_FALSE(device->IsPlaying(again));
    EXPECT_TRUE(device->IsPlaying(effect));
    auto last = device->Play(*music, 1, false);
    EXPECT_TRUE(device->IsPlaying(last));
    music.reset();  // freed while playing: the device halts the stream first
    EXPECT_EQ(Mix_PlayingMusic(), 0);
  }
  if (saved.empty())
    unsetenv("SDL_AUDIODRIVER");
  else
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  std::filesystem::remove_all(dir);
}

// The silent device accepts any clip, even one with no file behind it, and answers each play with
// 0, the value that stands for no voice.
TEST(AudioMixer, SilentDeviceIsQuiet) {
  auto device = CreateSilentAudioDevice();
  AudioClip clip;
  clip.path = "nothing.ogg";
  EXPECT_TRUE(device->LoadClip(clip));
  EXPECT_EQ(device->Play(clip, 1, false), 0);
  EXPECT_FALSE(device->IsPlaying(0));
}

}  // namespace
}  // namespace eng
