/*
 * Builds sprites from inline JSON records, bundle assets and scene fields. Scene fields go through
 * fromField, which sends asset references to fromAsset and plain objects to fromJson. fromJson
 * checks the record and leaves the texture null; fromAsset then attaches the image when the asset
 * carries one. The list readers fill a temporary list and hand it over only on success.
 */
#include "engine/render/Sprite.h"

#include "engine/AssetBundle.h"
#include "engine/ComponentRegistry.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// A missing key counts as success and leaves `out` at the caller's default; only a value of the
// wrong type fails.
bool readNumber(const nlohmann::json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number()) return false;
  out = it->get<float>();
  return true;
}

}  // namespace

// The base is initialized before the members, so the texture's name is read before the pointer is
// moved into texture_. A pixelsPerUnit that is not positive becomes 100, which keeps the division
// in size() valid.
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
  // Sized up front so that null entries keep their index as empty slots.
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
  // A "name" in the record takes precedence over the name passed in.
  std::string spriteName = name;
  if (auto it = props.find("name"); it != props.end()) {
    if (!it->is_string()) return nullptr;
    spriteName = it->get<std::string>();
  }
  float x = 0, y = 0, width = 0, height = 0, pixelsPerUnit = 100;
  if (!readNumber(props, "x", x) || !readNumber(props, "y", y) ||
      !readNumber(props, "width", width) || !readNumber(props, "height", height) ||
      !readNumber(props, "pixelsPerUnit", pixelsPerUnit))
    return nullptr;
  // Written as negated comparisons so that NaN is rejected too. Zero sizes pass, since a record
  // may leave its size to the image.
  if (!(x >= 0) || !(y >= 0) || !(width >= 0) || !(height >= 0) || !(pixelsPerUnit > 0))
    return nullptr;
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
  // The pivot is always the centre here; border and names are set afterwards because create() does
  // not take them.
  auto s =
      create(nullptr, {x, y, width, height}, {0.5f, 0.5f}, pixelsPerUnit, std::move(spriteName));
  s->border_ = border;
  s->textureName_ = std::move(textureName);
  s->imageName_ = std::move(imageName);
  return s;
}

std::shared_ptr<Sprite> Sprite::fromAsset(const Asset& asset) {
  if (asset.released()) return nullptr;
  // The whole image becomes the sprite: a 64 by 32 picture gives the rect 0, 0, 64, 32 at 100
  // pixels per unit.
  if (asset.kind() == Asset::Kind::Image) {
    // An image named where a sprite goes is drawn whole.
    const auto header = ImageHeader::read(asset.data());
    if (!header) return nullptr;
    auto texture = std::make_shared<Texture2D>(header->width, header->height, asset.name());
    // Only the header has been read here; the texture is handed the encoded bytes.
    texture->setEncodedImage(asset.sharedData());
    return create(std::move(texture), {0, 0, float(header->width), float(header->height)},
                  {0.5f, 0.5f}, 100, asset.name());
  }
  if (asset.kind() != Asset::Kind::Sprite) return nullptr;
  auto s = fromJson(asset.name(), asset.json());
  // Without an image name or bytes the sprite is still returned, with its texture null and only
  // the names to go by.
  if (!s || s->imageName_.empty() || asset.data().empty()) return s;
  const auto header = ImageHeader::read(asset.data());
  if (!header) return s;
  // A cut that leaves the picture is no sprite of it.
  if (s->rect_.x + s->rect_.width > float(header->width) ||
      s->rect_.y + s->rect_.height > float(header->height))
    return nullptr;
  // The cut is known to fit by now: x 20 with width 32 on a 48 pixel wide image reaches 52 and has
  // already returned null.
  auto texture = std::make_shared<Texture2D>(header->width, header->height, s->imageName_);
  texture->setEncodedImage(asset.sharedData());
  s->texture_ = std::move(texture);
  // Only when both sizes are absent does the rect become the whole image, which also discards the
  // record's x and y. With just one given, the record's rect stays and the other size is 0.
  if (!asset.json().contains("width") && !asset.json().contains("height"))
    s->rect_ = {0, 0, float(header->width), float(header->height)};
  return s;
}

bool Sprite::fromField(const nlohmann::json& j, const ReferenceResolver& r,
                       std::shared_ptr<Sprite>& out) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  // Tested before the plain object case, because a reference is itself written as an object and
  // would otherwise be read as an inline record.
  if (field::isAssetRef(j)) {
    auto asset = field::readAsset(j, r);
    // Failure differs by form: a reference that yields no sprite throws with the asset's name and
    // kind, while an unusable inline record returns false. `out` keeps its old value either way.
    auto s = fromAsset(*asset);
    if (!s)
      throw FieldError("asset \"" + asset->name() + "\" is a " + asset->kindName() +
                       (asset->kind() == Asset::Kind::Sprite || asset->kind() == Asset::Kind::Image
                            ? " that cannot be drawn (a bad record or a cut outside its image)"
                            : ", not a sprite or image"));
    out = std::move(s);
    return true;
  }
  if (!j.is_object()) return false;
  auto s = fromJson("", j);
  if (!s) return false;
  out = std::move(s);
  return true;
}

// A bad reference inside the list throws out of here, also leaving `out` untouched.
bool Sprite::listFromField(const nlohmann::json& j, const ReferenceResolver& r,
                           std::vector<std::shared_ptr<Sprite>>& out) {
  if (!j.is_array()) return false;
  std::vector<std::shared_ptr<Sprite>> list(j.size());
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!j[i].is_null() && !fromField(j[i], r, list[i])) return false;
  out = std::move(list);
  return true;
}
}  // namespace engine
