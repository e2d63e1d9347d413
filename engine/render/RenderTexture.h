#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat {
  ARGB32 = 0,
  Depth = 1,
  ARGBHalf = 2,
  Shadowmap = 3,
  RGB565 = 4,
  ARGB4444 = 5,
  ARGB1555 = 6,
  Default = 7,
  DefaultHDR = 9,
  RFloat = 14,
  RHalf = 15,
  R8 = 16,
};
enum class RenderTextureReadWrite { Default = 0, Linear = 1, sRGB = 2 };

std::string_view formatName(RenderTextureFormat format);
// False when `name` is no format's name.
bool formatFromName(std::string_view name, RenderTextureFormat& out);

// A texture cameras and blits write to. Temporary ones come from a pool: getTemporary hands out
// a released texture of the same description when there is one, and releaseTemporary gives it
// back; pooled textures unused for kPoolFrames frames are dropped.
class RenderTexture : public Texture {
 public:
  static constexpr long long kPoolFrames = 15;
  static constexpr std::size_t kPoolLimit = 64;

  RenderTexture(int width, int height, int depth,
                RenderTextureFormat format = RenderTextureFormat::Default,
                RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);

  // Depth buffer bits: 0, 16 or 24 (others are rounded to the nearest of these).
  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  RenderTextureReadWrite readWrite() const { return readWrite_; }
  bool useMipMap = false;
  bool isTemporary() const { return temporary_; }
  bool isCreated() const { return created_; }
  void create() { created_ = true; }
  void release() { created_ = false; }
  // Blits that wrote to it since it was made or taken from the pool.
  int writeCount() const { return writes_; }

  static std::shared_ptr<RenderTexture> getTemporary(
      int width, int height, int depth = 0,
      RenderTextureFormat format = RenderTextureFormat::Default,
      RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
  // Null, a texture not from the pool, or one already released: a warning, nothing else.
  static void releaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  // Temporary textures handed out and not yet released; released ones waiting in the pool.
  static std::size_t temporariesInUse();
  static std::size_t pooledCount();
  // Empties the pool and forgets the handed-out count.
  static void resetPool();

 private:
  friend class Graphics;
  int depth_;
  RenderTextureFormat format_;
  RenderTextureReadWrite readWrite_;
  bool temporary_ = false;
  bool inUse_ = false;
  bool created_ = false;
  int writes_ = 0;
  long long releasedFrame_ = 0;
};

}  // namespace engine
