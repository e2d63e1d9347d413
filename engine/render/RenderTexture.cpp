/*
 * Implements render textures, their format names and the pool of temporary ones. A temporary moves
 * between two states: getTemporary marks it in use and hands it out, and releaseTemporary stamps
 * it with the current frame and puts it on the free list. The pool holds references to free
 * textures only; for those in use it keeps just a count. Sizes and depths are normalized before
 * comparison, so a request matches what the constructor would have stored.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {

// Serves both lookup directions, so names and formats must each be unique. A new format needs a
// row here and a larger array size.
constexpr std::array<std::pair<RenderTextureFormat, std::string_view>, 12> kFormatNames = {{
    {RenderTextureFormat::ARGB32, "ARGB32"},
    {RenderTextureFormat::Depth, "Depth"},
    {RenderTextureFormat::ARGBHalf, "ARGBHalf"},
    {RenderTextureFormat::Shadowmap, "Shadowmap"},
    {RenderTextureFormat::RGB565, "RGB565"},
    {RenderTextureFormat::ARGB4444, "ARGB4444"},
    {RenderTextureFormat::ARGB1555, "ARGB1555"},
    {RenderTextureFormat::Default, "Default"},
    {RenderTextureFormat::DefaultHDR, "DefaultHDR"},
    {RenderTextureFormat::RFloat, "RFloat"},
    {RenderTextureFormat::RHalf, "RHalf"},
    {RenderTextureFormat::R8, "R8"},
}};

// Below 8 gives 0, 8 to 19 gives 16, and 20 or more gives 24, so a request for 32 bits ends up
// with 24.
int roundDepth(int bits) {
  if (bits < 8) return 0;
  return bits < 20 ? 16 : 24;
}

struct Pool {
  std::vector<std::shared_ptr<RenderTexture>> free;  // released, oldest first
  std::size_t inUse = 0;
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

std::string_view formatName(RenderTextureFormat format) {
  for (const auto& [f, name] : kFormatNames)
    if (f == format) return name;
  return "Default";
}

// The match is exact, including case. On failure `out` keeps its value.
bool formatFromName(std::string_view name, RenderTextureFormat& out) {
  for (const auto& [f, n] : kFormatNames) {
    if (n == name) {
      out = f;
      return true;
    }
  }
  return false;
}

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format,
                             RenderTextureReadWrite readWrite)
    : Texture(width, height), depth_(roundDepth(depth)), format_(format), readWrite_(readWrite) {
  // The base class has already clamped the size, so a difference from the arguments means the
  // request was out of range.
  if (width != width_ || height != height_)
    Log::warning("RenderTexture: size " + std::to_string(width) + "x" + std::to_string(height) +
                 " clamped to " + std::to_string(width_) + "x" + std::to_string(height_));
}

std::shared_ptr<RenderTexture> RenderTexture::getTemporary(int width, int height, int depth,
                                                           RenderTextureFormat format,
                                                           RenderTextureReadWrite readWrite) {
  Pool& p = pool();
  const long long now = Time::frameCount();
  // Old textures are dropped only here, on the next request. One released in frame 100 can still
  // be reused in frame 115 and is dropped in frame 116.
  std::erase_if(p.free, [now](const std::shared_ptr<RenderTexture>& t) {
    return now - t->releasedFrame_ > kPoolFrames;
  });
  const int w = clampSize(width), h = clampSize(height), d = roundDepth(depth);
  for (auto it = p.free.begin(); it != p.free.end(); ++it) {
    RenderTexture& t = **it;
    if (t.width_ == w && t.height_ == h && t.depth_ == d && t.format_ == format &&
        t.readWrite_ == readWrite) {
      // This copy keeps the texture alive when its list entry is erased; `t` and `it` must not be
      // used after that.
      std::shared_ptr<RenderTexture> found = *it;
      p.free.erase(it);
      // A texture taken again starts from the defaults, as a new one would.
      found->filterMode = FilterMode::Bilinear;
      found->wrapMode = TextureWrapMode::Repeat;
      found->anisoLevel = 1;
      found->writes_ = 0;
      found->inUse_ = true;
      ++p.inUse;
      return found;
    }
  }
  // Gets the raw size, not the clamped one, so that the constructor can warn about it.
  auto t = std::make_shared<RenderTexture>(width, height, depth, format, readWrite);
  t->setName("TempBuffer " + std::to_string(t->instanceId()) + " " + std::to_string(w) + "x" +
             std::to_string(h));
  t->temporary_ = true;
  t->inUse_ = true;
  t->created_ = true;
  ++p.inUse;
  return t;
}

void RenderTexture::releaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) {
    Log::warning("RenderTexture.ReleaseTemporary: no texture");
    return;
  }
  // The in-use test also catches a second release. Without it the texture would be in the free
  // list twice and could be handed to two users at once.
  if (!texture->temporary_ || !texture->inUse_) {
    Log::warning("RenderTexture.ReleaseTemporary: " + texture->name() +
                 " is not a temporary texture in use");
    return;
  }
  Pool& p = pool();
  texture->inUse_ = false;
  texture->releasedFrame_ = Time::frameCount();
  --p.inUse;
  p.free.push_back(texture);
  // Releases append, so the front is the oldest. The 65th free texture pushes it out; anyone still
  // holding that one keeps it alive.
  if (p.free.size() > kPoolLimit) p.free.erase(p.free.begin());
}

std::size_t RenderTexture::temporariesInUse() { return pool().inUse; }
std::size_t RenderTexture::pooledCount() { return pool().free.size(); }

void RenderTexture::resetPool() {
  pool().free.clear();
  pool().inUse = 0;
}

}  // namespace engine
