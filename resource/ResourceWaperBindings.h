#pragma once

#include "script/Runtime.h"

// Publishes bundles and pools to scripts: ResourceWaper, Core.Resource.LoadABType, the assets
// they hand back (Engine.Asset) and EzResourceManager.
void publishResourceBundles(script::Runtime& rt);
