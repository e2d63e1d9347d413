#pragma once

#include "script/Runtime.h"

// Publishes XTDWaper and XJWaper.
void publishAnalytics(script::Runtime& rt);
