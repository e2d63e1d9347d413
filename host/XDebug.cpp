/*
 * Passes text to the engine log, dropping plain messages unless AppConst::isCanLog is set or the
 * engine's verbosity is Debug.
 */
#include "host/XDebug.h"

#include "engine/Log.h"
#include "host/AppConst.h"

void XDebug::Log(std::string_view text) {
  if (AppConst::isCanLog || engine::Log::verbosity() == engine::LogVerbosity::Debug)
    engine::Log::info(text);
}

void XDebug::LogWarning(std::string_view text) { engine::Log::warning(text); }

void XDebug::LogError(std::string_view text) { engine::Log::error(text); }
