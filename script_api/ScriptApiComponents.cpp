/*
 * Makes the script utility components known to the engine, two through their own registerType and
 * FadeWaper directly through the component registry.
 */
#include "script_api/ScriptApiComponents.h"

#include "engine/ComponentRegistry.h"
#include "script_api/EventTriggerListener.h"
#include "script_api/FadeWaper.h"
#include "script_api/TweenExtend.h"

void registerScriptApiComponents() {
  EventTriggerListener::registerType();
  TweenExtend::registerType();
  engine::ComponentRegistry::instance().add<FadeWaper>();
}
