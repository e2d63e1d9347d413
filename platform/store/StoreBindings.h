#pragma once

#include "script/Runtime.h"

// Publishes XMiWaper and XVivoWaper.
void publishStore(script::Runtime& rt);
