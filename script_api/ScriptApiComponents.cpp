#include "script_api/ScriptApiComponents.h"

#include "script_api/EventTriggerListener.h"

void registerScriptApiComponents() { EventTriggerListener::registerType(); }
