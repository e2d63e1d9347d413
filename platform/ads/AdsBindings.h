#pragma once

#include "script/Runtime.h"

// Publishes XToponWaper.
void publishAds(script::Runtime& rt);
