#pragma once

#include "script/Runtime.h"

// Publishes XTapTapWaper.
void publishLogin(script::Runtime& rt);
