/*
 * Draws a text as a row of images, one per character. SetNum turns the text into sprite indices,
 * checks them all, grows the pool of images by copying the template, then shows and sizes as many
 * as it needs. The pool numImages never shrinks; surplus images are only deactivated and serve
 * again for a longer text.
 */
#include "ui/ImageNum.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "ui/NumberGlyphs.h"

void ImageNum::awake() { keepTemplate(); }

// Adds the template to the pool unless it is there already, so awake and every SetNum can call it.
// Run before any copying, it makes the template itself one of the drawn images.
void ImageNum::keepTemplate() {
  auto base = baseNumImage.lock();
  if (!base) return;
  const bool present = std::any_of(numImages.begin(), numImages.end(),
                                   [&](const auto& w) { return w.lock() == base; });
  if (!present) numImages.push_back(base);
}

float ImageNum::nativeHeight() const {
  auto base = baseNumImage.lock();
  if (!base || !base->rectTransform()) return 0;
  return base->rectTransform()->rect().height;
}

void ImageNum::SetNum(double number) { SetNum(generalNumberText(number)); }

void ImageNum::SetNum(const std::string& text) {
  if (text == currentValue) return;
  auto glyphs = numberGlyphs(text);
  if (!glyphs) {
    engine::Log::error("ImageNum: no sprite for a character of \"" + text + "\"");
    return;
  }
  // numSprites may be shorter than the glyph set: a "-" needs index 12, so at least 13 sprites.
  // Checking here keeps the indexing below in range.
  for (int g : *glyphs) {
    if (static_cast<std::size_t>(g) >= numSprites.size()) {
      engine::Log::error("ImageNum: no sprite " + std::to_string(g) + " for \"" + text + "\"");
      return;
    }
  }
  currentValue = text;
  keepTemplate();
  auto base = baseNumImage.lock();
  if (!base || !base->gameObject()) return;
  engine::GameObject& templ = *base->gameObject();
  engine::Transform* parent = templ.transform().parent();
  while (numImages.size() < glyphs->size()) {
    auto copy = engine::instantiate(templ, parent);
    if (!copy) return;
    copy->transform().setLocalScale(templ.transform().localScale());
    // A fresh copy's rectangle places itself from the template's anchored position when it is
    // first measured; measure it now so that the local position set below is the one kept.
    if (auto rt = copy->getComponent<engine::RectTransform>()) rt->rect();
    copy->transform().setLocalPosition({0, 0, 0});
    numImages.push_back(copy->getComponent<engine::Image>());
  }
  // Hiding all first clears leftovers: going from "100" to "7" leaves two images inactive.
  for (const auto& w : numImages)
    if (auto img = w.lock(); img && img->gameObject()) img->gameObject()->setActive(false);

  // Read before the loop, because the template is in the pool and gets resized there too.
  const float h = nativeHeight();
  for (std::size_t i = 0; i < glyphs->size(); ++i) {
    auto img = numImages[i].lock();
    if (!img || !img->gameObject()) continue;
    img->gameObject()->setActive(true);
    const auto& sprite = numSprites[static_cast<std::size_t>((*glyphs)[i])];
    img->setSprite(sprite);
    img->setNativeSize();
    // Fits the sprite to the template's height and keeps its proportions: with h 40, a 30 by 60
    // sprite becomes 20 by 40.
    if (sprite && sprite->height() > 0 && img->rectTransform())
      img->rectTransform()->setSizeDelta({h * sprite->width() / sprite->height(), h});
  }
}

void ImageNum::registerType() {
  auto b = engine::ComponentRegistry::instance().add<ImageNum>();
  addSpriteListField(b, "numSprites", &ImageNum::numSprites);
  b.field("baseNumImage", &ImageNum::baseNumImage).field("currentValue", &ImageNum::currentValue);
}
