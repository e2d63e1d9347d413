#pragma once

// The engine's types are published from bind/; this name stays for the callers that
// still include it here.
#include "bind/EngineTypes.h"  // IWYU pragma: export
