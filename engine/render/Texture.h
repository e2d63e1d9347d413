#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

// A picture of a known size. Nothing is drawn in this engine, so a texture holds its
// description and sampling settings, not pixels.
class Texture : public Object {
 public:
  Texture(int width, int height, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  int anisoLevel = 1;

  // The largest side accepted; bigger or non-positive sizes are clamped into 1..kMaxSize.
  static constexpr int kMaxSize = 16384;
  static int clampSize(int size);

 protected:
  int width_;
  int height_;
};

// A texture asset (from a bundle, a file or made by a script).
class Texture2D : public Texture {
 public:
  Texture2D(int width, int height, std::string name = {})
      : Texture(width, height, std::move(name)) {}

  // The PNG or JPEG bytes the texture was made from, when it came from an image entry of a
  // bundle; null otherwise. Only a rasterizer decodes them.
  const std::shared_ptr<const std::string>& encodedImage() const { return encoded_; }
  void setEncodedImage(std::shared_ptr<const std::string> bytes) { encoded_ = std::move(bytes); }

 private:
  std::shared_ptr<const std::string> encoded_;
};

}  // namespace engine
