/*
 * Logs before throwing, so a failure that awake() swallows still leaves a trace.
 */
#include "map/MapError.h"

#include "engine/Log.h"

void MapError::raise(Kind kind, const std::string& message) {
  engine::Log::error(message);
  throw MapError(kind, message);
}
