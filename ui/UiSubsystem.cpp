// UI widgets: custom meshes, sprite numbers, localized images and other UI components.
#include "host/SubsystemRecord.h"
#include "ui/UiBindings.h"
#include "ui/WidgetComponents.h"

LH_SUBSYSTEM(ui) {
  SubsystemRecord r;
  r.needs = {"host"};
  r.publish = publishUiWidgets;
  r.components = registerWidgetComponents;
  return r;
}
