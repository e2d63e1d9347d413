#include "ui/UiBindings.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "host/ComponentClasses.h"
#include "script/Class.h"
#include "ui/CostumeMap.h"
#include "ui/HoleMask.h"
#include "ui/ImageNum.h"
#include "ui/LocalizationImage.h"
#include "ui/LocalizationSpriteMap.h"
#include "ui/LocalizationUIManager.h"
#include "ui/PolyganImage.h"
#include "ui/SpriteMap.h"

namespace {

// A field whose change shows in the mesh.
template <class T, class V>
auto meshSetter(V T::*member) {
  return [member](T& g, V v) {
    g.*member = std::move(v);
    g.setVerticesDirty();
  };
}

void publishMeshes(script::Runtime& rt) {
  ComponentClasses::publish<PolyganImage>(
      rt, "PolyganImage", "A regular polygon, filled or outlined, with corners pulled inwards.")
      .property(
          "fill", [](PolyganImage& p) { return p.fill; }, meshSetter(&PolyganImage::fill),
          "Filled polygon; false draws an outline.")
      .property(
          "thickness", [](PolyganImage& p) { return p.thickness; },
          meshSetter(&PolyganImage::thickness), "Outline width, local units.")
      .property(
          "sides", [](PolyganImage& p) { return p.sides; }, meshSetter(&PolyganImage::sides),
          "Number of corners.")
      .property(
          "rotAdapt", [](PolyganImage& p) { return p.rotAdapt; },
          meshSetter(&PolyganImage::rotAdapt), "Forces rotation to 270.")
      .property(
          "rotation", [](PolyganImage& p) { return p.rotation; },
          meshSetter(&PolyganImage::rotation), "Degrees added to every corner angle.")
      .property(
          "VerticesDistances", [](PolyganImage& p) { return p.VerticesDistances; },
          meshSetter(&PolyganImage::VerticesDistances),
          "Per corner the fraction of the radius; sides + 1 entries (a copy).")
      .method("DrawPolygon", [](PolyganImage& p, std::int32_t sides) { p.DrawPolygon(sides); },
              {"A regular polygon of `sides` full-radius corners.", {"sides"}})
      .method("DrawPolygon",
              [](PolyganImage& p, std::vector<float> distances) { p.DrawPolygon(distances); },
              {"New corner distances, one per side.", {"distances"}})
      .method("DrawPolygon",
              [](PolyganImage& p, std::int32_t sides, std::vector<float> distances) {
                p.DrawPolygon(sides, distances);
              },
              {"Sets the sides, then the corner distances.", {"sides", "distances"}})
      .method("DrawPolygon",
              [](PolyganImage& p, std::int32_t sides, std::vector<float> distances,
                 float rotation) { p.DrawPolygon(sides, distances, rotation); },
              {"Sides, corner distances and rotation.", {"sides", "distances", "rotation"}});

  ComponentClasses::publish<HoleMask>(rt, "HoleMask",
                                      "A cover with a hole over a target; clicks pass the hole.")
      .method(
          "SetTarget",
          [](HoleMask& m, std::shared_ptr<engine::RectTransform> target) { m.SetTarget(target); },
          {"Uncovers the target's rectangle (nil: covers everything).", {"target"}});
}

void publishSpriteMaps(script::Runtime& rt) {
  ComponentClasses::publish<ImageNum>(rt, "ImageNum",
                                      "A number drawn with one UI image per character.")
      .method("SetNum", [](ImageNum& n, std::string text) { n.SetNum(text); },
              {"Shows the text (digits, '.', '+', '-', '*').", {"text"}})
      .method("SetNum", [](ImageNum& n, double number) { n.SetNum(number); },
              {"Shows the number in the general format.", {"number"}})
      .property("nativeHeight", &ImageNum::nativeHeight, "Height of the template image.")
      .readonly("currentValue", &ImageNum::currentValue, "The text shown.");

  ComponentClasses::publish<SpriteMap>(rt, "SpriteMap", "Sprites shown on the image by name.")
      .method("SetSpriteByID", &SpriteMap::SetSpriteByID,
              {"Shows the sprite called `name` (nil clears); false when there is none.", {"name"}})
      .method("GetSpriteByName", &SpriteMap::GetSpriteByName,
              {"The first sprite called `name`, or nil.", {"name"}});

  script::Class<Tarvic::costume_table>(rt, "Tarvic.costume_table",
                                       "A costume: a sprite and its offset.")
      .field("originSize", &Tarvic::costume_table::originSize, "Shown at the sprite's own size.")
      .field("sprite", &Tarvic::costume_table::sprite, "The costume's sprite.")
      .field("offset", &Tarvic::costume_table::offset, "Where it is shown, local units.")
      .method("nid_update_offset", &Tarvic::costume_table::nid_update_offset,
              "True when the offset is not (0, 0).");
  ComponentClasses::publish<Tarvic::CostumeMap>(rt, "Tarvic.CostumeMap",
                                                "Costume entries found by sprite name.")
      .method("GetCostumeByName", &Tarvic::CostumeMap::GetCostumeByName,
              {"The entry whose sprite is called `name`, or nil.", {"name"}});
}

void publishLocalization(script::Runtime& rt) {
  ComponentClasses::publish<LocalizationSpriteMap>(rt, "LocalizationSpriteMap",
                                                   "The variant sprites of one language.")
      .field("lan", &LocalizationSpriteMap::lan, "The language code, e.g. \"en_us\".")
      .method("getSpriteByName", &LocalizationSpriteMap::getSpriteByName,
              {"The first sprite named exactly `name`, or nil.", {"name"}});
  ComponentClasses::publish<LocalizationImage>(rt, "LocalizationImage",
                                               "Shows its image's variant for the language.");
  ComponentClasses::publish<LocalizationUIManager>(rt, "LocalizationUIManager",
                                                   "Holds the registered language sprite table.")
      .staticProperty(
          "Instance",
          [] { return std::weak_ptr<LocalizationUIManager>(LocalizationUIManager::Instance()); },
          "The whole-run manager, made when there is none.")
      .field("spriteMap", &LocalizationUIManager::spriteMap,
             "The registered table; images that start later use it.");
}

}  // namespace

void publishUiWidgets(script::Runtime& rt) {
  publishMeshes(rt);
  publishSpriteMaps(rt);
  publishLocalization(rt);
}
