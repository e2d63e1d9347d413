#pragma once

#include "script/Runtime.h"

// Publishes XPushWaper.
void publishPush(script::Runtime& rt);
