/*
 * Decodes sound files into interleaved float samples held in memory, with libsndfile doing the
 * parsing. A disk path, a byte buffer, an app-relative name, an asset or a JSON field can be the
 * source, and each ends in the same decode step, which checks the format limits before it
 * allocates. Two static maps, one keyed by path and one by the address of an asset's bytes, hold
 * weak pointers, so a clip is shared while someone uses it and freed afterwards. Failures come
 * back as a null clip with an optional message, which the JSON field reader turns into an
 * exception.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/ComponentRegistry.h"
#include "engine/audio/SndfileLibrary.h"

namespace engine {

namespace {

// Reads bytes held in memory through libsndfile's virtual IO.
struct Memory {
  // A view, not a copy: the bytes must outlive the sound handle that reads them.
  std::string_view bytes;
  sf_count_t pos = 0;
};

sf_count_t memLength(void* u) {
  return static_cast<sf_count_t>(static_cast<Memory*>(u)->bytes.size());
}
// Clamps the target into 0..size, which keeps the subtraction in memRead from going negative. With
// 100 bytes, SEEK_END and -10 give 90, while SEEK_SET and 150 give 100.
sf_count_t memSeek(sf_count_t offset, int whence, void* u) {
  auto* m = static_cast<Memory*>(u);
  const auto size = static_cast<sf_count_t>(m->bytes.size());
  sf_count_t base = whence == SEEK_CUR ? m->pos : whence == SEEK_END ? size : 0;
  m->pos = std::clamp<sf_count_t>(base + offset, 0, size);
  return m->pos;
}
sf_count_t memRead(void* out, sf_count_t count, void* u) {
  auto* m = static_cast<Memory*>(u);
  const auto size = static_cast<sf_count_t>(m->bytes.size());
  // A short count marks the end: with 10 bytes left, a request for 16 copies 10 and the next one
  // returns 0.
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - m->pos);
  std::memcpy(out, m->bytes.data() + m->pos, static_cast<std::size_t>(n));
  m->pos += n;
  return n;
}
sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memTell(void* u) { return static_cast<Memory*>(u)->pos; }

// Takes over the open handle and closes it on every return, so callers must not touch it
// afterwards.
std::shared_ptr<AudioClip> decode(SNDFILE* f, const SF_INFO& info, std::string name,
                                  std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    sndfileApi().close(f);
    return nullptr;
  };
  if (info.channels <= 0 || info.samplerate <= 0) return fail(name + ": not a sound");
  if (info.channels > AudioClip::kMaxChannels || info.samplerate > AudioClip::kMaxFrequency)
    return fail(name + ": " + std::to_string(info.channels) + " channels at " +
                std::to_string(info.samplerate) + " Hz is more than a game sound has");
  const auto channels = static_cast<std::size_t>(info.channels);
  // The header's length is only a claim: a few bytes can promise hours. It is checked here,
  // and the samples are then read piece by piece, so that memory follows what really decodes.
  const auto maxFrames =
      std::min<sf_count_t>(static_cast<sf_count_t>(AudioClip::kMaxSeconds * info.samplerate),
                           static_cast<sf_count_t>(AudioClip::kMaxSamples / channels));
  if (info.frames > maxFrames)
    return fail(name + ": longer than " + std::to_string(static_cast<int>(AudioClip::kMaxSeconds)) +
                " seconds or more than " + std::to_string(AudioClip::kMaxSamples) + " samples");
  constexpr sf_count_t kChunk = 16384;
  std::vector<float> samples;
  // Counts frames, so every index or size in the buffer multiplies it by the channel count.
  sf_count_t have = 0;
  // If 40000 frames decode and the limit is higher, the reads give 16384, 16384 and 7232; the last
  // is short and ends the loop, and the buffer is then cut to 40000 frames.
  while (have < maxFrames) {
    const sf_count_t want = std::min(kChunk, maxFrames - have);
    samples.resize(static_cast<std::size_t>(have + want) * channels);
    const sf_count_t got = sndfileApi().readf_float(
        f, samples.data() + static_cast<std::size_t>(have) * channels, want);
    // A negative return counts as nothing read, so frames already decoded are kept.
    have += std::max<sf_count_t>(got, 0);
    if (got < want) break;  // the end, or a file cut short: keep what could be read
  }
  sndfileApi().close(f);
  samples.resize(static_cast<std::size_t>(have) * channels);
  samples.shrink_to_fit();
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), info.channels,
                                     info.samplerate);
}

std::string stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

// The frame count is computed from the two members before it, not the moved-from argument, so they
// must stay declared ahead of it in the class. The channel minimum of 1 keeps the division
// defined, and an incomplete last frame is not counted: 7 stereo samples make 3 frames.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : Object(std::move(name)),
      data_(std::move(samples)),
      channels_(std::max(1, channels)),
      frequency_(std::max(1, frequency)),
      frames_(static_cast<int>(data_.size() / static_cast<std::size_t>(channels_))) {}

// Makes a silent clip, since the vector starts zeroed. Out-of-range arguments are clamped, not
// refused; frequency comes first because the frame limit depends on it, and channels before the
// limit on total samples.
std::shared_ptr<AudioClip> AudioClip::create(std::string name, int frames, int channels,
                                             int frequency) {
  frequency = std::clamp(frequency, 1, kMaxFrequency);
  frames = std::clamp(frames, 0, static_cast<int>(kMaxSeconds * frequency));
  channels = std::clamp(channels, 1, kMaxChannels);
  frames = std::min(frames, static_cast<int>(kMaxSamples) / channels);
  return std::make_shared<AudioClip>(
      std::move(name),
      std::vector<float>(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels)),
      channels, frequency);
}

bool AudioClip::setData(const std::vector<float>& samples, int offsetFrames) {
  if (offsetFrames < 0) return false;
  const std::size_t at =
      static_cast<std::size_t>(offsetFrames) * static_cast<std::size_t>(channels_);
  // The first test keeps the unsigned subtraction from wrapping. In a stereo clip of 100 frames,
  // offset 90 starts at sample 180, so at most 20 values fit; more are refused and nothing is
  // written.
  if (at > data_.size() || samples.size() > data_.size() - at) return false;
  std::copy(samples.begin(), samples.end(), data_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& path, std::string* error) {
  SF_INFO info{};
  SNDFILE* f = sndfileApi().open(path.c_str(), SFM_READ, &info);
  if (!f) {
    if (error) *error = path + ": " + sndfileApi().strerror(nullptr);
    return nullptr;
  }
  return decode(f, info, stem(path), error);
}

std::shared_ptr<AudioClip> AudioClip::loadBytes(std::string_view bytes, std::string name,
                                                std::string* error) {
  // This state and the callback table live on the stack, which works because decode reads
  // everything and closes the handle before returning.
  Memory m{bytes, 0};
  SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
  SF_INFO info{};
  SNDFILE* f = sndfileApi().open_virtual(&io, SFM_READ, &info, &m);
  if (!f) {
    if (error) *error = name + ": " + sndfileApi().strerror(nullptr);
    return nullptr;
  }
  return decode(f, info, std::move(name), error);
}

std::shared_ptr<AudioClip> AudioClip::loadFromApp(const std::string& relativePath,
                                                  std::string* error) {
  const std::filesystem::path rel(relativePath);
  // An absolute right-hand path would replace the assets directory when the two are joined below.
  bool escapes = rel.empty() || rel.is_absolute() || rel.has_root_name();
  // Compares whole path components, so "a..b" passes but "a/../b" is refused even though it would
  // normalise to "b".
  for (const auto& part : rel) escapes = escapes || part == "..";
  if (escapes) {
    if (error) *error = relativePath + ": not a path inside the app directory";
    return nullptr;
  }
  static std::map<std::string, std::weak_ptr<AudioClip>> cache;
  // Normalising gives "sfx/./a.wav" and "sfx/a.wav" the same cache key.
  const std::string full =
      (std::filesystem::path(Application::streamingAssetsPath()) / rel).lexically_normal().string();
  if (auto it = cache.find(full); it != cache.end())
    if (auto clip = it->second.lock()) return clip;
  auto clip = loadFile(full, error);
  if (clip) cache[full] = clip;
  // Drops entries whose clips are gone, or the map would keep a key for every path ever loaded.
  std::erase_if(cache, [](const auto& e) { return e.second.expired(); });
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromAsset(const Asset& asset, std::string* error) {
  if (asset.released()) {
    if (error) *error = asset.name() + ": the asset was unloaded";
    return nullptr;
  }
  // An audio asset without bytes of its own is a JSON record whose "file" names a sound in the app
  // directory; it shares that path's cached clip.
  if (asset.kind() == Asset::Kind::Audio && asset.data().empty()) {
    const nlohmann::json& p = asset.json();
    const auto file = p.is_object() ? p.find("file") : p.end();
    if (!p.is_object() || file == p.end() || !file->is_string()) {
      if (error) *error = asset.name() + ": an audio record needs a \"file\" or a sound entry";
      return nullptr;
    }
    auto clip = loadFromApp(file->get<std::string>(), error);
    return clip;
  }
  if (asset.kind() != Asset::Kind::Audio && asset.kind() != Asset::Kind::Bytes) {
    if (error) *error = asset.name() + ": a " + asset.kindName() + " asset is not a sound";
    return nullptr;
  }
  // One decoded clip per asset while someone holds it: a sound named by many templates, or
  // loaded again by a script, is decoded once.
  static std::map<const std::string*,
                  std::pair<std::weak_ptr<const std::string>, std::weak_ptr<AudioClip>>>
      decoded;
  // Must run before the lookup: once an asset's bytes are freed, their address can be reused, and
  // a stale entry would return another sound's clip.
  std::erase_if(decoded, [](const auto& e) { return e.second.first.expired(); });
  const auto& bytes = asset.sharedData();
  if (auto it = decoded.find(bytes.get()); it != decoded.end())
    if (auto clip = it->second.second.lock()) return clip;
  auto clip = loadBytes(asset.data(), asset.name(), error);
  if (clip) decoded[bytes.get()] = {bytes, clip};
  return clip;
}

// Null clears the field, a string is an app-relative path, and an asset reference is resolved and
// decoded. Any other JSON returns false with the field untouched; a sound that fails to load
// throws FieldError.
bool AudioClip::fromField(const nlohmann::json& j, const ReferenceResolver& r,
                          std::shared_ptr<AudioClip>& out) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  std::string error;
  if (j.is_string()) {
    out = loadFromApp(j.get<std::string>(), &error);
    if (!out) throw FieldError(error);
    return true;
  }
  if (!field::isAssetRef(j)) return false;
  auto asset = field::readAsset(j, r);
  auto clip = fromAsset(*asset, &error);
  if (!clip) throw FieldError(error);
  out = std::move(clip);
  return true;
}
}  // namespace engine
