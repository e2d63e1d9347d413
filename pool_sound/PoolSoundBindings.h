#pragma once

#include "script/Runtime.h"

// Publishes RecyleInterface (Reuse, Recyle, its list) to scripts.
void publishPoolSound(script::Runtime& rt);
