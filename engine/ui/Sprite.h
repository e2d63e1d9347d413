#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Values.h"

namespace engine {

class Asset;

// A picture to draw: a name, its size in pixels (the native size of an image showing it), the
// pixels per world unit and the borders of a sliced sprite. The pixels themselves are the
// presenter's business.
class Sprite {
 public:
  std::string name;
  float width = 0;
  float height = 0;
  float pixelsPerUnit = 100;
  Vector4 border{0, 0, 0, 0};  // left, bottom, right, top
  std::string texture;         // the atlas or texture it is cut from

  // From a record's properties: {"width": 32, "height": 32, "pixelsPerUnit": 100,
  // "border": [l, b, r, t], "texture": "atlas"}; missing values keep the defaults, a wrongly
  // typed one makes the record unusable (null).
  static std::shared_ptr<Sprite> fromJson(const std::string& name, const nlohmann::json& props);
  // A bundle asset of kind sprite; null for other kinds or bad properties.
  static std::shared_ptr<Sprite> fromAsset(const Asset& asset);
};

}  // namespace engine
