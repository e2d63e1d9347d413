/*
 * Tests sound from file to mix: clips decoded from files, bytes and bundle assets, sources moving
 * their playheads with each frame, and the mixer recording what they play. Sound files are
 * generated into a temporary directory that also serves as the app directory, so one file can be
 * reached by full path or by app-relative name. The mixer's state is static and shared by the
 * tests, hence the reset on both sides of each one. Time advances only through frame(), which
 * makes playheads and recordings exact.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/audio/SoundFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

namespace {

class AudioTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AudioMixer::reset();
    // Both directories point at the temporary one, so a file written through file("hum.wav") is
    // found by loadFromApp("hum.wav").
    engine::Application::configure(nlohmann::json::object(), {dir.root(), dir.root()});
  }
  // The reverse order of SetUp: the mixer is reset while the engine is still up.
  void TearDown() override {
    AudioMixer::reset();
    EngineTest::TearDown();
  }
  std::string file(const std::string& name) const { return (dir.path() / name).string(); }
  std::shared_ptr<AudioSource> source(const std::shared_ptr<AudioClip>& clip) {
    auto s = engine::GameObject::create("Speaker")->addComponent<AudioSource>();
    s->clip = clip;
    return s;
  }
  lhtest::TempDir dir;
};

// Reads in binary mode, since a text-mode translation could corrupt sound data.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(AudioTest, ClipsTakeLengthAndChannelsFromTheirFiles) {
  struct Case {
    const char* name;
    double seconds;
    int rate, channels, format;
  };
  const Case cases[] = {
      {"mono.wav", 0.5, 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"stereo.ogg", 1.25, 44100, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"float.wav", 0.1, 48000, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(
        audiotest::writeSound(file(c.name), c.seconds, c.rate, c.channels, 440, 0.5f, c.format));
    // One string serves all the loads below; each failure check that reads it comes right after
    // the call that filled it.
    std::string error;
    auto clip = AudioClip::loadFile(file(c.name), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_NEAR(clip->length(), c.seconds, 1e-3);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    // From the bytes of a bundle entry, the same.
    auto fromBytes = AudioClip::loadBytes(slurp(file(c.name)), c.name, &error);
    ASSERT_TRUE(fromBytes) << error;
    // Both clips decode the same bytes, so the samples must be equal exactly, with no tolerance.
    EXPECT_EQ(fromBytes->samples(), clip->samples());
    // From the app directory, one clip per path while it is held.
    auto fromApp = AudioClip::loadFromApp(c.name, &error);
    ASSERT_TRUE(fromApp) << error;
    // Compares pointers: `fromApp` still holds the clip, so the second load has to return that one
    // instead of decoding again.
    EXPECT_EQ(AudioClip::loadFromApp(c.name, &error), fromApp);
  }

  // Bundle assets: sound bytes, or a record naming a file of the app directory.
  std::string error;
  // A Bytes asset carries the sound itself as its payload. An Audio asset has an empty payload and
  // a "file" field, and is refused when that field is missing.
  const engine::Asset bytes("hit", engine::Asset::Kind::Bytes, slurp(file("mono.wav")), {});
  auto fromBundle = AudioClip::fromAsset(bytes, &error);
  ASSERT_TRUE(fromBundle) << error;
  EXPECT_NEAR(fromBundle->length(), 0.5f, 1e-3f);
  const engine::Asset record("music", engine::Asset::Kind::Audio, "", {{"file", "stereo.ogg"}});
  auto fromRecord = AudioClip::fromAsset(record, &error);
  ASSERT_TRUE(fromRecord) << error;
  EXPECT_EQ(fromRecord->channels(), 2);
  EXPECT_FALSE(AudioClip::fromAsset(
      engine::Asset("bad", engine::Asset::Kind::Audio, "", {{"length", 2}}), &error));

  EXPECT_FALSE(AudioClip::loadBytes("RIFF not really a sound", "junk", &error));
  EXPECT_NE(error.find("junk"), std::string::npos);
  EXPECT_FALSE(AudioClip::loadFile(file("missing.wav"), &error));
  EXPECT_FALSE(AudioClip::loadFromApp("../outside.wav", &error));
  EXPECT_NE(error.find("not a path inside the app directory"), std::string::npos);
  // The file exists and lies inside the app directory, so it is the absolute form of the path that
  // is refused, not its place.
  EXPECT_FALSE(AudioClip::loadFromApp(file("mono.wav"), &error)) << "absolute paths refused";
}

TEST_F(AudioTest, SourcesPlayOnTheUnscaledFrameClock) {
  auto clip = AudioClip::create("beep", 22050 / 2, 1, 22050);  // 0.5 s
  auto s = source(clip);
  s->playOnAwake = false;
  EXPECT_FALSE(s->isPlaying());
  s->play();
  engine::Time::setTimeScale(0);  // sound goes on in a paused game
  // 10 frames of 0.04 s put the playhead at 0.4 s. Two more reach 0.48, still inside the clip, and
  // the 13th reaches 0.52 and ends it.
  for (int i = 0; i < 10; ++i) frame(0.04);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.4f, 1e-3f);
  frame(0.04);
  frame(0.04);
  EXPECT_TRUE(s->isPlaying()) << "0.48 s of 0.5";
  frame(0.04);
  EXPECT_FALSE(s->isPlaying()) << "the clip ended";
  engine::Time::setTimeScale(1);

  // Twice the pitch: half the time.
  s->setPitch(2);
  s->play();
  // At pitch 2 a frame moves the playhead 0.08 s: six frames give 0.48 and the seventh 0.56, past
  // the end.
  for (int i = 0; i < 6; ++i) frame(0.04);
  EXPECT_TRUE(s->isPlaying());
  frame(0.04);
  EXPECT_FALSE(s->isPlaying());
  s->setPitch(1);

  // Looping wraps around; pause holds the playhead; disabling stops.
  s->loop = true;
  s->play();
  // 15 frames make 0.6 s, which wraps around the 0.5 s clip to 0.1.
  for (int i = 0; i < 15; ++i) frame(0.04);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
  s->pause();
  frame(0.04);
  EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
  s->unPause();
  frame(0.04);
  EXPECT_NEAR(s->time(), 0.14f, 1e-3f);
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());

  // Out-of-range values are clamped, not refused: volume 3 becomes 1 and pitch -1 becomes 0.
  s->setVolume(3);
  EXPECT_EQ(s->volume(), 1);
  s->setPitch(-1);
  EXPECT_EQ(s->pitch(), 0);
}

TEST_F(AudioTest, TheRecordingHoldsWhatTheSourcesPlayed) {
  // A frequency of 0 writes a constant level, so a mixed sample is a plain sum of levels. The two
  // files differ in rate and channel count, so the mixer also has to bring them to its own format.
  ASSERT_TRUE(audiotest::writeSound(file("tone.wav"), 0.3, 22050, 1, 0, 0.25f));
  ASSERT_TRUE(audiotest::writeSound(file("hum.wav"), 0.5, 44100, 2, 0, 0.5f));
  std::string error;
  auto tone = AudioClip::loadFromApp("tone.wav", &error);
  auto hum = AudioClip::loadFromApp("hum.wav", &error);
  ASSERT_TRUE(tone && hum) << error;

  AudioMixer::startRecording();
  auto a = source(tone);
  a->play();
  // The tone fills 0 to 0.3 s. The hum starts after this frame and fills 0.1 to 0.6 s, so the two
  // overlap from 0.1 to 0.3.
  frame(0.1);  // 0.1 s of the tone alone
  auto b = source(hum);
  b->setVolume(0.5f);
  b->play();
  for (int i = 0; i < 9; ++i) frame(0.1);  // a second in all
  AudioMixer::stopRecording();

  const auto& out = AudioMixer::recorded();
  const int rate = AudioMixer::sampleRate();
  ASSERT_EQ(out.size(), static_cast<std::size_t>(rate) * 2) << "one second of stereo";
  // Samples are interleaved, so frame n has its left channel at 2n. The times probed lie well away
  // from the starts and ends, where resampling could blur the level.
  auto at = [&](double t) { return out[2 * static_cast<std::size_t>(t * rate)]; };
  EXPECT_NEAR(at(0.05), 0.25f, 1e-3f) << "the tone alone";
  EXPECT_NEAR(at(0.2), 0.25f + 0.25f, 1e-3f) << "both, the hum at half volume";
  EXPECT_NEAR(at(0.5), 0.25f, 1e-3f) << "the hum alone";
  EXPECT_NEAR(at(0.7), 0.0f, 1e-6f) << "silence after both ended";

  ASSERT_TRUE(AudioMixer::writeWav(file("run.wav"), &error)) << error;
  audiotest::Recording wav;
  ASSERT_TRUE(audiotest::readSound(file("run.wav"), wav));
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.rate, rate);
  // `last` is the index of the final audible frame, so the sound's length is last + 1 frames. Two
  // frames are allowed for rounding.
  const auto [first, last] = audiotest::audibleSpan(wav.samples, 0.01f);
  EXPECT_EQ(first, 0);
  // The hum began at 0.1 s and lasts 0.5 s.
  EXPECT_NEAR(static_cast<double>(last + 1) / rate, 0.6, 2.0 / rate);

  EXPECT_FALSE(AudioMixer::writeWav(file("no/such/dir/run.wav"), &error));
}

TEST_F(AudioTest, ScenesAuthorSources) {
  ASSERT_TRUE(audiotest::writeSound(file("hit.wav"), 0.2, 22050, 1));
  // The builder finds component types by name, so they must be registered before the scene is
  // built.
  engine::registerAudioComponents();
  // Has to exist before the build, because the missing clip is logged while the scene is being
  // built.
  lhtest::LogCapture log;
  auto objects = engine::SceneBuilder::build(nlohmann::json::parse(R"([
    {"name": "Sfx", "components": [{"type": "AudioSource", "fields": {
        "clip": "hit.wav", "volume": 0.4, "pitch": 1.5, "loop": true, "playOnAwake": false}}]},
    {"name": "Bad", "components": [{"type": "AudioSource", "fields": {"clip": "nope.wav"}}]}
  ])"),
                                             "test scene");
  auto s = objects[0]->getComponent<AudioSource>();
  ASSERT_TRUE(s && s->clip);
  EXPECT_NEAR(s->clip->length(), 0.2f, 1e-3f);
  EXPECT_FLOAT_EQ(s->volume(), 0.4f);
  EXPECT_FLOAT_EQ(s->pitch(), 1.5f);
  EXPECT_TRUE(s->loop);
  EXPECT_FALSE(s->playOnAwake);
  // A clip that fails to load costs only the clip: the object and its source are still made.
  EXPECT_FALSE(objects[1]->getComponent<AudioSource>()->clip);
  EXPECT_TRUE(log.contains("AudioSource clip:"));
}

}  // namespace
