#pragma once

#include "script/Runtime.h"

// Publishes the UI widgets to scripts.
void publishUiWidgets(script::Runtime& rt);
