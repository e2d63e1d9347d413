#pragma once

#include "script/Runtime.h"

// Publishes XHttpWaper (requests and downloads whose results go to named script functions).
void publishHttp(script::Runtime& rt);
