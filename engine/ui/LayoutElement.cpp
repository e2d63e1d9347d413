/*
 * Passes a change of an object's size hints on to the layout above by marking the object's
 * rectangle, and registers the hints as named fields.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutElement::setDirty() {
  // Without an owner there is no rectangle to look up; an object that has no RectTransform is
  // passed over the same way.
  if (!gameObject()) return;
  if (auto rt = gameObject()->getComponent<RectTransform>())
    LayoutRebuilder::markLayoutForRebuild(*rt);
}

void LayoutElement::registerType() {
  ComponentRegistry::instance()
      .add<LayoutElement>()
      .field("ignoreLayout", &LayoutElement::ignoreLayout)
      .field("minWidth", &LayoutElement::minWidth)
      .field("minHeight", &LayoutElement::minHeight)
      .field("preferredWidth", &LayoutElement::preferredWidth)
      .field("preferredHeight", &LayoutElement::preferredHeight)
      .field("flexibleWidth", &LayoutElement::flexibleWidth)
      .field("flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace engine
