#include "ui/IndicatorAngle.h"

#include "engine/ComponentRegistry.h"

void IndicatorAngle::setAngle(float value) {
  angle = value;
  for (const auto& r : renders)
    if (r) r->setFloat("_Angle", angle);
}

void IndicatorAngle::registerType() {
  engine::ComponentRegistry::instance().add<IndicatorAngle>().field("angle",
                                                                    &IndicatorAngle::angle);
}
