#pragma once

#include "script/Runtime.h"

// Publishes the file layer to scripts: FileWarper and Core.Resource.DirectoryType.
void publishResource(script::Runtime& rt);
