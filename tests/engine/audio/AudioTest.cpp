/*
 * Runs sources frame by frame on a simulated clock and checks both their playheads and the mixed
 * sound, which is recorded to a file and read back. The mixer is shared by the whole process, so
 * the fixture resets it before and after each test. A recording follows a fixed order:
 * `startRecording`, then the frames, then `finishRecording`, after which the file has its name.
 * The mixing checks use clips of one constant level, so the expected output is a plain sum. A
 * frame without an argument lasts 1/30 s, which is 1470 output frames at 44100 Hz.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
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
#include "tests/support/MemoryHighWater.h"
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
    // The base comes up first, and the temporary directory then serves as the app directory, so a
    // sound written through `file()` can be loaded by its bare name with `loadFromApp`.
    engine::Application::configure(nlohmann::json::object(), {dir.root(), dir.root()});
  }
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
    std::string error;
    auto clip = AudioClip::loadFile(file(c.name), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_NEAR(clip->length(), c.seconds, 1e-3);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    // From the bytes of a bundle entry, the same.
    auto fromBytes = AudioClip::loadBytes(slurp(file(c.name)), c.name, &error);
    ASSERT_TRUE(fromBytes) << error;
    EXPECT_EQ(fromBytes->samples(), clip->samples());
    // From the app directory, one clip per path while it is held.
    auto fromApp = AudioClip::loadFromApp(c.name, &error);
    ASSERT_TRUE(fromApp) << error;
    EXPECT_EQ(AudioClip::loadFromApp(c.name, &error), fromApp);
  }

  // Bundle assets: sound bytes, or a record naming a file of the app directory.
  std::string error;
  const engine::Asset bytes("hit", engine::Asset::Kind::Bytes, slurp(file("mono.wav")), {});
  auto fromBundle = AudioClip::fromAsset(bytes, &error);
  ASSERT_TRUE(fromBundle) << error;
  EXPECT_NEAR(fromBundle->length(), 0.5f, 1e-3f);
  // The record carries no sound bytes: its `file` is looked up in the app directory, where the
  // loop above wrote it. Two channels tell it apart from the mono clip before.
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
  // This file exists and lies inside the app directory, so the refusal is down to the form of the
  // path alone.
  EXPECT_FALSE(AudioClip::loadFromApp(file("mono.wav"), &error)) << "absolute paths refused";
}

TEST_F(AudioTest, SourcesPlayOnTheUnscaledFrameClock) {
  auto clip = AudioClip::create("beep", 22050 / 2, 1, 22050);  // 0.5 s
  auto s = source(clip);
  s->playOnAwake = false;
  EXPECT_FALSE(s->isPlaying());
  s->play();
  engine::Time::setTimeScale(0);  // sound goes on in a paused game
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
  // Six frames cover 6 * 0.04 * 2 = 0.48 s of the clip, and the seventh would reach 0.56 s.
  for (int i = 0; i < 6; ++i) frame(0.04);
  EXPECT_TRUE(s->isPlaying());
  frame(0.04);
  EXPECT_FALSE(s->isPlaying());
  s->setPitch(1);

  // Looping wraps around; pause holds the playhead; disabling stops.
  s->loop = true;
  s->play();
  // Fifteen frames make 0.6 s, which wraps once around the 0.5 s clip to 0.1 s.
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

  // The setters clamp instead of refusing: a volume above 1 becomes 1, and a negative pitch
  // becomes 0 rather than playing backwards.
  s->setVolume(3);
  EXPECT_EQ(s->volume(), 1);
  s->setPitch(-1);
  EXPECT_EQ(s->pitch(), 0);
}

TEST_F(AudioTest, TheRecordingHoldsWhatTheSourcesPlayed) {
  // A frequency of 0 gives a constant level. The tone covers 0 to 0.3 s and the hum, started one
  // frame later, 0.1 to 0.6 s, so the checks below meet the one, both, the other and neither. The
  // tone is mono at half the output rate, so it is also converted on the way.
  ASSERT_TRUE(audiotest::writeSound(file("tone.wav"), 0.3, 22050, 1, 0, 0.25f));
  ASSERT_TRUE(audiotest::writeSound(file("hum.wav"), 0.5, 44100, 2, 0, 0.5f));
  std::string error;
  auto tone = AudioClip::loadFromApp("tone.wav", &error);
  auto hum = AudioClip::loadFromApp("hum.wav", &error);
  ASSERT_TRUE(tone && hum) << error;

  ASSERT_TRUE(AudioMixer::startRecording(file("run.wav"), &error)) << error;
  auto a = source(tone);
  a->play();
  frame(0.1);  // 0.1 s of the tone alone
  auto b = source(hum);
  b->setVolume(0.5f);
  b->play();
  for (int i = 0; i < 9; ++i) frame(0.1);  // a second in all
  ASSERT_TRUE(AudioMixer::finishRecording(&error)) << error;
  EXPECT_FALSE(AudioMixer::recording());

  audiotest::Recording wav;
  ASSERT_TRUE(audiotest::readSound(file("run.wav"), wav));
  const int rate = AudioMixer::sampleRate();
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.rate, rate);
  const auto& out = wav.samples;
  ASSERT_EQ(out.size(), static_cast<std::size_t>(rate) * 2) << "one second of stereo";
  auto at = [&](double t) { return out[2 * static_cast<std::size_t>(t * rate)]; };
  EXPECT_NEAR(at(0.05), 0.25f, 1e-3f) << "the tone alone";
  EXPECT_NEAR(at(0.2), 0.25f + 0.25f, 1e-3f) << "both, the hum at half volume";
  EXPECT_NEAR(at(0.5), 0.25f, 1e-3f) << "the hum alone";
  EXPECT_NEAR(at(0.7), 0.0f, 1e-6f) << "silence after both ended";
  // The span is in output frames with its last one included, hence the `last + 1` for the end
  // time; two frames of rounding are allowed.
  const auto [first, last] = audiotest::audibleSpan(out, 0.01f);
  EXPECT_EQ(first, 0);
  // The hum began at 0.1 s and lasts 0.5 s.
  EXPECT_NEAR(static_cast<double>(last + 1) / rate, 0.6, 2.0 / rate);
}

TEST_F(AudioTest, TheRecordingStartsAtTheFirstFrameWhenTheFirstSourceComesLater) {
  auto clip = AudioClip::create("blip", 4410, 1, 44100);
  clip->setData(std::vector<float>(4410, 0.5f), 0);
  std::string error;
  ASSERT_TRUE(AudioMixer::startRecording(file("late.wav"), &error)) << error;
  // These 59 frames have nothing to mix, yet must be written as silence, or the blip would move to
  // the front of the file and no longer match the game's clock.
  for (int f = 1; f < 60; ++f) frame();  // no source exists yet
  auto s = source(clip);                 // made and played at frame 60
  s->play();
  frame();
  for (int f = 61; f <= 90; ++f) frame();
  ASSERT_TRUE(AudioMixer::finishRecording(&error)) << error;

  audiotest::Recording wav;
  ASSERT_TRUE(audiotest::readSound(file("late.wav"), wav));
  EXPECT_EQ(wav.samples.size() / 2, 90u * 1470) << "three seconds: every frame from the first";
  // The blip starts at 59 * 1470 = 86730 and its 4410 samples fill exactly three frames, ending at
  // 91139.
  const auto [first, last] = audiotest::audibleSpan(wav.samples, 0.01f);
  EXPECT_EQ(first, 59 * 1470) << "frame 60 begins 59/30 s into the file";
  EXPECT_EQ(last, 59 * 1470 + 4410 - 1);
}

TEST_F(AudioTest, LoopsShorterThanOneOutputStepStayInsideTheirClip) {
  struct Case {
    int frames, frequency;
    float pitch;
  };
  // Each output frame steps 3, 8.7, 26 and 5.4 clip frames: past the clip's end and more.
  const Case cases[] = {{1, 44100, 3}, {1, 384000, 1}, {2, 384000, 3}, {3, 96000, 2.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames at " + std::to_string(c.frequency) +
                 " Hz, pitch " + std::to_string(c.pitch));
    AudioMixer::reset();
    auto clip = AudioClip::create("short", c.frames, 1, c.frequency);
    clip->setData(std::vector<float>(static_cast<std::size_t>(c.frames), 0.5f), 0);
    std::string error;
    ASSERT_TRUE(AudioMixer::startRecording(file("short.wav"), &error)) << error;
    auto s = source(clip);
    s->loop = true;
    s->setPitch(c.pitch);
    s->play();
    // Taking the clip length off once is not enough to wrap: a step of 8.7 passes the end of a
    // one-frame clip eight times, and the position must still come back below 1.
    for (int f = 0; f < 15; ++f) {
      frame();
      EXPECT_LT(s->position(), clip->samples());
    }
    ASSERT_TRUE(AudioMixer::finishRecording(&error)) << error;
    // Its source loops, so left alive it would go on into the next case.
    engine::destroy(*s->gameObject());
    audiotest::Recording wav;
    ASSERT_TRUE(audiotest::readSound(file("short.wav"), wav));
    ASSERT_EQ(wav.samples.size(), 15u * 1470 * 2);
    // Only the clip's own samples are heard: its level everywhere, nothing from beyond it.
    const auto [lo, hi] = std::minmax_element(wav.samples.begin(), wav.samples.end());
    // The minimum and maximum cover both output channels, so this also shows that a mono clip
    // reaches both at full level.
    EXPECT_NEAR(*lo, 0.5f, 1e-4f);
    EXPECT_NEAR(*hi, 0.5f, 1e-4f);
  }
}

TEST_F(AudioTest, TheRecordingGoesToItsFileAsItIsMixed) {
  engine::Application::configure({{"audio", {{"sampleRate", 192000}}}}, {dir.root(), dir.root()});
  auto clip = AudioClip::create("hum", 48000, 1, 48000);
  clip->setData(std::vector<float>(48000, 0.25f), 0);
  std::string error;
  ASSERT_TRUE(AudioMixer::startRecording(file("long.wav"), &error)) << error;
  ASSERT_EQ(AudioMixer::sampleRate(), 192000);
  auto s = source(clip);
  s->loop = true;
  s->play();
  lhtest::MemoryHighWater peak;
  // Measured from here, after the clip and the recording were set up, so the growth is that of the
  // run itself.
  ASSERT_TRUE(peak.reset());
  constexpr int kFrames = 30 * 30;  // 30 s: 46 MB of floats if the run were held in memory
  for (int f = 0; f < kFrames; ++f) frame();
  EXPECT_LT(peak.growthBytes(), 8 << 20);
  EXPECT_EQ(AudioMixer::recordedFrames(), 30LL * 192000);

  // Until it is finished, the samples are in a temporary file beside the name.
  EXPECT_FALSE(std::filesystem::exists(file("long.wav")));
  std::vector<std::filesystem::path> temps;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind(".long.wav.", 0) == 0) temps.push_back(e.path());
  ASSERT_EQ(temps.size(), 1u);
  // A recorded frame takes two channels of two bytes, 23,040,000 bytes in all, less what may still
  // wait in the mixer's buffer.
  EXPECT_GE(std::filesystem::file_size(temps[0]),
            (30ULL * 192000 - AudioMixer::kBufferFrames) * 2 * 2);

  ASSERT_TRUE(AudioMixer::finishRecording(&error)) << error;
  EXPECT_FALSE(std::filesystem::exists(temps[0]));
  audiotest::Recording wav;
  ASSERT_TRUE(audiotest::readSound(file("long.wav"), wav));
  EXPECT_EQ(wav.rate, 192000);
  ASSERT_EQ(wav.samples.size(), 30u * 192000 * 2) << "the header counts every frame";
  const auto [lo, hi] = std::minmax_element(wav.samples.begin(), wav.samples.end());
  EXPECT_NEAR(*lo, 0.25f, 1e-4f);
  EXPECT_NEAR(*hi, 0.25f, 1e-4f);
}

// A disk that fills up: writes past `bytes` fail (with EFBIG) instead of killing the process.
class FileSizeLimit {
 public:
  // The order matters: by default SIGXFSZ ends the process, so it is ignored before the limit goes
  // down. Just the soft limit is lowered, which lets the destructor raise it again without
  // privileges.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back first, so no write can meet it once the old signal handling is in force.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(AudioTest, AFailedWriteLeavesNoFileUnderTheName) {
  {
    std::ofstream before(file("full.wav"));
    before << "the last good recording";
  }
  auto clip = AudioClip::create("hum", 44100, 1, 44100);
  clip->setData(std::vector<float>(44100, 0.25f), 0);
  std::string error;
  ASSERT_TRUE(AudioMixer::startRecording(file("full.wav"), &error)) << error;
  auto s = source(clip);
  s->loop = true;
  s->play();
  lhtest::LogCapture log;
  {
    // The limit is lifted again before `finishRecording`, so the failure reported there is the one
    // remembered from these frames, not a new one.
    FileSizeLimit full(64 << 10);  // 64 KiB: about 0.4 s of the recording
    for (int f = 0; f < 60; ++f) frame();
    EXPECT_TRUE(s->isPlaying()) << "the sound goes on without its recording";
  }
  EXPECT_TRUE(log.contains("audio recording failed")) << "said when it happened";
  EXPECT_FALSE(AudioMixer::finishRecording(&error));
  EXPECT_NE(error.find(file("full.wav")), std::string::npos) << error;
  EXPECT_EQ(slurp(file("full.wav")), "the last good recording");
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().find(".full.wav."), std::string::npos)
        << "left behind: " << e.path();
}

TEST_F(AudioTest, ARecordingThatCannotBeMadeIsRefusedAtOnce) {
  std::filesystem::create_directory(dir.path() / "sub");
  // The refusal has to come from `startRecording`, before any frame is run: the first path has no
  // parent directory and the second names a directory. `finishRecording` then fails as well, since
  // nothing was started.
  for (const std::string& path : {file("no/such/dir/run.wav"), file("sub"), std::string()}) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_FALSE(AudioMixer::startRecording(path, &error));
    EXPECT_FALSE(AudioMixer::recording());
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(AudioMixer::finishRecording(&error));
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "sub"));
}

// The 42 bytes of a FLAC stream that is only its STREAMINFO header: it claims `seconds` of
// `channels` 16-bit channels at `rate` Hz, and holds no audio at all.
std::string flacHeader(double seconds, int channels, int rate) {
  // Fields are gathered as a text of binary digits because several do not end on a byte: 20, 3, 5
  // and 36 bits share eight bytes. All the fields add up to 272 digits, or 34 bytes.
  std::string bits;
  // Appends the low `n` bits of `v`, highest first, as in `put(15, 5)` giving 01111. Higher bits
  // are dropped, so a value must fit its width.
  auto put = [&](std::uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) bits += ((v >> i) & 1) ? '1' : '0';
  };
  put(4096, 16);  // block sizes
  put(4096, 16);
  put(0, 24);  // frame sizes unknown
  put(0, 24);
  put(static_cast<std::uint64_t>(rate), 20);
  put(static_cast<std::uint64_t>(channels - 1), 3);
  put(15, 5);  // 16 bits per sample
  put(static_cast<std::uint64_t>(seconds * rate), 36);
  put(0, 64);  // MD5
  put(0, 64);
  std::string out = "fLaC";
  out += static_cast<char>(0x80);  // the last metadata block, STREAMINFO
  // The explicit size is needed, as a plain literal would end at its first zero byte. With the 34
  // after it, this is the block's length in three bytes, highest first.
  out += std::string("\0\0", 2);
  out += static_cast<char>(34);
  // Eight digits become one byte; the 34 bytes follow the 8 already in `out`, 42 in all.
  for (std::size_t i = 0; i < bits.size(); i += 8)
    out += static_cast<char>(std::stoi(bits.substr(i, 8), nullptr, 2));
  return out;
}

TEST_F(AudioTest, HeaderBombsCostOnlyWhatTheyDecode) {
  struct Case {
    double seconds;
    int channels, rate;
  };
  // 7 GB of floats claimed; 192 MB claimed, under the sample cap.
  const Case cases[] = {{599, 8, 384000}, {500, 1, 96000}, {599, 2, 48000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s of " + std::to_string(c.channels) + " at " +
                 std::to_string(c.rate));
    const std::string bomb = flacHeader(c.seconds, c.channels, c.rate);
    ASSERT_EQ(bomb.size(), 42u);
    std::ofstream(file("bomb.flac"), std::ios::binary) << bomb;
    lhtest::MemoryHighWater peak;
    std::string error;
    auto fromBytes = AudioClip::loadBytes(bomb, "bomb", &error);
    auto fromFile = AudioClip::loadFile(file("bomb.flac"), &error);
    EXPECT_LT(peak.growthBytes(), 16 << 20);
    // Refusing the header and returning an empty clip are both accepted; what is ruled out is
    // memory or samples taken from the claim.
    for (const auto& clip : {fromBytes, fromFile}) {
      if (clip) {
        EXPECT_EQ(clip->samples(), 0) << "a clip holds what was decoded, nothing more";
      }
    }
  }
  // Beyond what a game sound has: refused from the header.
  std::string error;
  // The rate in the message shows that it was the reason, and not the lack of audio.
  EXPECT_FALSE(AudioClip::loadBytes(flacHeader(1, 8, 655350), "fast", &error));
  EXPECT_NE(error.find("655350 Hz"), std::string::npos) << error;
}

TEST_F(AudioTest, ScenesAuthorSources) {
  ASSERT_TRUE(audiotest::writeSound(file("hit.wav"), 0.2, 22050, 1));
  engine::registerAudioComponents();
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
  // A clip that cannot be loaded costs just that field: the component is still made, and the log
  // names the field and its value.
  EXPECT_FALSE(objects[1]->getComponent<AudioSource>()->clip);
  EXPECT_TRUE(log.contains("bad value for AudioSource.clip: \"nope.wav\""));
}

}  // namespace
