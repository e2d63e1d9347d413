#pragma once

#include "script/Runtime.h"

// Publishes the script utility classes (UtilsWaper).
void publishScriptUtilities(script::Runtime& rt);
