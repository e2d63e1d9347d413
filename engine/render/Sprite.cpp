/*
 * Builds sprites either directly or from JSON records. An asset is checked and passed to
 * fromJson(), which validates every property it reads before create() makes the object, so a bad
 * record never yields a half-filled sprite.
 */
#include "engine/render/Sprite.h"

#include "engine/AssetBundle.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// A missing key counts as success and leaves the caller's default in out; only a value that is not
// a number fails.
bool readNumber(const nlohmann::json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number()) return false;
  out = it->get<float>();
  return true;
}

}  // namespace

// The base class is initialized first, so the texture's name is read before the pointer is moved
// into texture_. A pixelsPerUnit that is not positive, NaN included, becomes 100, which keeps
// size() from dividing by zero.
Sprite::Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot,
               float pixelsPerUnit, std::string name)
    : Object(name.empty() && texture ? texture->name() : std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100) {}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit,
                                       std::string name) {
  return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, std::move(name));
}

std::shared_ptr<Sprite> Sprite::fromJson(const std::string& name, const nlohmann::json& props) {
  if (!props.is_object()) return nullptr;
  std::string spriteName = name;
  // The record's own name takes precedence over the one passed in.
  if (auto it = props.find("name"); it != props.end()) {
    if (!it->is_string()) return nullptr;
    spriteName = it->get<std::string>();
  }
  float width = 0, height = 0, pixelsPerUnit = 100;
  if (!readNumber(props, "width", width) || !readNumber(props, "height", height) ||
      !readNumber(props, "pixelsPerUnit", pixelsPerUnit))
    return nullptr;
  if (width < 0 || height < 0 || !(pixelsPerUnit > 0)) return nullptr;
  Vector4 border{0, 0, 0, 0};
  if (auto it = props.find("border"); it != props.end()) {
    if (!it->is_array() || it->size() != 4) return nullptr;
    for (int i = 0; i < 4; ++i) {
      if (!(*it)[i].is_number()) return nullptr;
      border[i] = (*it)[i].get<float>();
    }
  }
  std::string textureName;
  if (auto it = props.find("texture"); it != props.end()) {
    if (!it->is_string()) return nullptr;
    textureName = it->get<std::string>();
  }
  auto s =
      create(nullptr, {0, 0, width, height}, {0.5f, 0.5f}, pixelsPerUnit, std::move(spriteName));
  // The constructor takes no border or texture name, so they are filled in afterwards.
  s->border_ = border;
  s->textureName_ = std::move(textureName);
  return s;
}

std::shared_ptr<Sprite> Sprite::fromAsset(const Asset& asset) {
  if (asset.kind() != Asset::Kind::Sprite || asset.released()) return nullptr;
  return fromJson(asset.name(), asset.json());
}

}  // namespace engine
