#pragma once

#include "script/Runtime.h"

// Publishes XGameCenterWaper and XGoogleGameWaper.
void publishGameCenter(script::Runtime& rt);
