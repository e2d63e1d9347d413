/*
 * Builds sprites from JSON properties, either given directly or taken from a bundle asset. Reading
 * is all or nothing: fromJson fills a fresh object and returns null at the first bad entry, so
 * callers never see a half-read sprite.
 */
#include "engine/ui/Sprite.h"

#include "engine/AssetBundle.h"

namespace engine {

namespace {

// False means a value of the wrong type. A missing key counts as success and leaves `out` alone,
// which is how the defaults survive.
bool readNumber(const nlohmann::json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number()) return false;
  out = it->get<float>();
  return true;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::fromJson(const std::string& name, const nlohmann::json& props) {
  if (!props.is_object()) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->name = name;
  // A "name" in the properties wins over the name passed in.
  if (auto it = props.find("name"); it != props.end()) {
    if (!it->is_string()) return nullptr;
    s->name = it->get<std::string>();
  }
  if (!readNumber(props, "width", s->width) || !readNumber(props, "height", s->height) ||
      !readNumber(props, "pixelsPerUnit", s->pixelsPerUnit))
    return nullptr;
  // The negated comparison also turns away a pixelsPerUnit that is not a number.
  if (s->width < 0 || s->height < 0 || !(s->pixelsPerUnit > 0)) return nullptr;
  if (auto it = props.find("border"); it != props.end()) {
    if (!it->is_array() || it->size() != 4) return nullptr;
    for (int i = 0; i < 4; ++i) {
      if (!(*it)[i].is_number()) return nullptr;
      s->border[i] = (*it)[i].get<float>();
    }
  }
  if (auto it = props.find("texture"); it != props.end()) {
    if (!it->is_string()) return nullptr;
    s->texture = it->get<std::string>();
  }
  return s;
}

std::shared_ptr<Sprite> Sprite::fromAsset(const Asset& asset) {
  if (asset.kind() != Asset::Kind::Sprite || asset.released()) return nullptr;
  return fromJson(asset.name(), asset.json());
}

}  // namespace engine
