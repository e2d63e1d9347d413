#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Values.h"

namespace engine {

class Asset;
class ReferenceResolver;
class Texture;

// A rectangle of a texture drawn as a 2D image, by sprite renderers and UI images alike: its
// pixel rect (whose size is an image's native size), pivot (0..1 of the rect), pixels per world
// unit and the borders of a sliced sprite. A sprite read from a bundle record names the atlas
// it is cut from; the texture itself is set when one is loaded.
class Sprite : public Object {
 public:
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, const Rect& rect,
                                        const Vector2& pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, std::string name = {});
  // From a record's properties: {"x": 0, "y": 0, "width": 32, "height": 32, "pixelsPerUnit": 100,
  // "border": [l, b, r, t], "texture": "atlas", "image": "Icon", "name": "..."}; missing values
  // keep the defaults, a wrongly typed or out-of-range one makes the record unusable (null).
  // "image" names an image asset (PNG or JPEG bytes) of the same bundle.
  static std::shared_ptr<Sprite> fromJson(const std::string& name, const nlohmann::json& props);
  // A list of such records; null entries stay empty. False (and `out` unchanged) when `j` is
  // not an array or an entry is unusable.
  static bool listFromJson(const nlohmann::json& j, std::vector<std::shared_ptr<Sprite>>& out);
  // A bundle asset of kind sprite; null for other kinds or bad properties. A record naming an
  // image carries the image's bytes (see AssetBundle::loadAsset): the sprite's texture is that
  // image, and without a width and height the sprite is the whole image.
  static std::shared_ptr<Sprite> fromAsset(const Asset& asset);
  // A scene field's sprite: null clears, {"$asset": "icons/coin"} names a sprite asset (or an
  // image, drawn whole) of the file's bundle, an object is an inline record (fromJson). False
  // when the value has none of these forms; throws FieldError when the asset is not there.
  static bool fromField(const nlohmann::json& j, const ReferenceResolver& r,
                        std::shared_ptr<Sprite>& out);
  // A list of such values; null entries stay empty.
  static bool listFromField(const nlohmann::json& j, const ReferenceResolver& r,
                            std::vector<std::shared_ptr<Sprite>>& out);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const Vector2& pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Native size in pixels.
  float width() const { return rect_.width; }
  float height() const { return rect_.height; }
  const Vector4& border() const { return border_; }  // left, bottom, right, top
  // The atlas or texture the sprite is cut from, by name.
  const std::string& textureName() const { return textureName_; }
  // The image asset of its bundle the sprite is cut from; empty when it names none.
  const std::string& imageName() const { return imageName_; }
  // World size of the sprite drawn unscaled.
  Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

  Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot,
         float pixelsPerUnit, std::string name);

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
  Vector4 border_{0, 0, 0, 0};
  std::string textureName_;
  std::string imageName_;
};

}  // namespace engine
