#pragma once

#include "script/Runtime.h"

// Publishes XToponWaper and puts the ad delivery into the frame, after "update_lua".
void publishAds(script::Runtime& rt);
