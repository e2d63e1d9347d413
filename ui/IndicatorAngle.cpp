/*
 * Stores an angle and pushes it to the material of each renderer in its list.
 */
#include "ui/IndicatorAngle.h"

#include "engine/ComponentRegistry.h"
#include "ui/RendererMaterial.h"

void IndicatorAngle::setAngle(float value) {
  angle = value;
  // The list may hold null entries, which readList keeps for null references, hence the check.
  for (const auto& r : renders)
    if (r) r->setFloat("_Angle", angle);
}

void IndicatorAngle::registerType() {
  engine::ComponentRegistry::instance()
      .add<IndicatorAngle>()
      .field("angle", &IndicatorAngle::angle)
      .custom(
          "renders",
          [](engine::Component& c, const nlohmann::json& j, const engine::ReferenceResolver& r) {
            return RendererMaterial::readList(j, r, static_cast<IndicatorAngle&>(c).renders);
          },
          "[{\"$ref\": \"Root/Child\", \"component\": RENDERER}, ...]");
}
