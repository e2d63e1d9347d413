/*
 * Draws text as a row of sprites taken from a pool of renderer slots, numImages. awake fills the
 * pool with the children's slots, SetNum adds copies of the template when the text is longer than
 * the pool, and slots past the text's end stay hidden for later use. Each character becomes an
 * index into numSprites, so the order of that list matters. The pool holds weak references, so
 * every use locks them first.
 */
#include "ui/SpriteNum.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"
#include "engine/Transform.h"
#include "ui/NumberGlyphs.h"
#include "ui/SpriteRendererSlot.h"

namespace {

// The slot interface has no link to the scene, so the object is reached by casting across to its
// component side.
engine::GameObject* objectOf(const std::shared_ptr<SpriteSlot>& slot) {
  auto* c = dynamic_cast<engine::Component*>(slot.get());
  return c ? c->gameObject() : nullptr;
}

}  // namespace

void SpriteNum::awake() {
  if (!gameObject()) return;
  engine::Transform& t = gameObject()->transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    auto slot = SpriteRendererSlot::of(*t.getChild(i)->gameObject());
    if (!slot) continue;
    slot->setShown(false);
    numImages.push_back(slot);
  }
}

void SpriteNum::SetNum(double number) { SetNum(generalNumberText(number)); }

void SpriteNum::SetNum(const std::string& text) {
  if (text == currentValue) return;
  auto glyphs = numberGlyphs(text);
  bool fits = glyphs.has_value();
  // All indices are checked before anything is changed, so a refused text leaves the old one
  // standing.
  if (fits)
    for (int g : *glyphs)
      if (static_cast<std::size_t>(g) >= numSprites.size()) fits = false;
  if (!fits) {
    engine::Log::error("SpriteNum: no sprite for a character of \"" + text + "\"");
    return;
  }
  currentValue = text;
  if (numImages.size() < glyphs->size()) {
    auto base = baseNumImage.lock();
    engine::GameObject* templ = base ? objectOf(base) : nullptr;
    if (!templ) return;
    while (numImages.size() < glyphs->size()) {
      auto copy = engine::instantiate(*templ, templ->transform().parent());
      if (!copy) return;
      copy->transform().setLocalScale(templ->transform().localScale());
      numImages.push_back(SpriteRendererSlot::of(*copy));
    }
  }
  // Hiding the whole pool first clears what a longer text left over.
  for (const auto& w : numImages)
    if (auto s = w.lock()) s->setShown(false);
  // Three characters 0.1 apart start at 0 for Left, -0.15 for Center and -0.3 for Right.
  const float n = static_cast<float>(glyphs->size());
  float x = 0;
  if (alignmet == SpriteNumAlignment::Right)
    x = -space * n;
  else if (alignmet == SpriteNumAlignment::Center)
    x = -space * n * 0.5f;
  for (std::size_t i = 0; i < glyphs->size(); ++i) {
    auto s = numImages[i].lock();
    if (!s) continue;
    s->setShown(true);
    s->setSlotSprite(numSprites[static_cast<std::size_t>((*glyphs)[i])]);
    if (engine::GameObject* go = objectOf(s))
      go->transform().setLocalPosition(
          {x + space * static_cast<float>(i) + offset.x, offset.y, offset.z});
  }
}

void SpriteNum::registerType() {
  auto b = engine::ComponentRegistry::instance().add<SpriteNum>();
  addSpriteListField(b, "numSprites", &SpriteNum::numSprites);
  b.setter<int>("alignmet",
                [](SpriteNum& s, int v) { s.alignmet = static_cast<SpriteNumAlignment>(v); })
      .custom(
          "baseNumImage",
          [](engine::Component& c, const nlohmann::json& j, const engine::ReferenceResolver& r) {
            std::shared_ptr<engine::GameObject> go;
            std::shared_ptr<engine::Component> named;
            if (!engine::field::readReference(j, r, go, named)) return false;
            auto& num = static_cast<SpriteNum&>(c);
            // Cleared first, so a null reference leaves no template.
            num.baseNumImage.reset();
            if (!go) return true;
            auto slot = SpriteRendererSlot::of(*go);
            num.baseNumImage = slot;
            return slot != nullptr;
          },
          "{\"$ref\": \"Root/Child\"} (an object with a SpriteRenderer) | null")
      .field("space", &SpriteNum::space)
      .field("offset", &SpriteNum::offset);
}
