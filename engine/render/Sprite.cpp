#include "engine/render/Sprite.h"

#include "engine/AssetBundle.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

bool readNumber(const nlohmann::json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number()) return false;
  out = it->get<float>();
  return true;
}

}  // namespace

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

bool Sprite::listFromJson(const nlohmann::json& j, std::vector<std::shared_ptr<Sprite>>& out) {
  if (!j.is_array()) return false;
  std::vector<std::shared_ptr<Sprite>> list(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& e = j[i];
    if (e.is_null()) continue;
    if (!e.is_object()) return false;
    auto s = fromJson("", e);
    if (!s) return false;
    list[i] = std::move(s);
  }
  out = std::move(list);
  return true;
}

std::shared_ptr<Sprite> Sprite::fromJson(const std::string& name, const nlohmann::json& props) {
  if (!props.is_object()) return nullptr;
  std::string spriteName = name;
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
  std::string imageName;
  if (auto it = props.find("image"); it != props.end()) {
    if (!it->is_string()) return nullptr;
    imageName = it->get<std::string>();
  }
  auto s =
      create(nullptr, {0, 0, width, height}, {0.5f, 0.5f}, pixelsPerUnit, std::move(spriteName));
  s->border_ = border;
  s->textureName_ = std::move(textureName);
  s->imageName_ = std::move(imageName);
  return s;
}

std::shared_ptr<Sprite> Sprite::fromAsset(const Asset& asset) {
  if (asset.kind() != Asset::Kind::Sprite || asset.released()) return nullptr;
  auto s = fromJson(asset.name(), asset.json());
  if (!s || s->imageName_.empty() || asset.data().empty()) return s;
  const auto header = ImageHeader::read(asset.data());
  if (!header) return s;
  auto texture = std::make_shared<Texture2D>(header->width, header->height, s->imageName_);
  texture->setEncodedImage(std::make_shared<const std::string>(asset.data()));
  s->texture_ = std::move(texture);
  if (!asset.json().contains("width") && !asset.json().contains("height"))
    s->rect_ = {0, 0, float(header->width), float(header->height)};
  return s;
}

}  // namespace engine
