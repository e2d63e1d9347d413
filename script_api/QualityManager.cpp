/*
 * Passes frame rate, quality level and resolution choices on to the engine, and keeps the screen
 * size last read as the default.
 */
#include "script_api/QualityManager.h"

#include "engine/Application.h"
#include "engine/QualitySettings.h"
#include "engine/Screen.h"

namespace Wraper {

void QualityManager::start() {
  DefaultScreenWidth = engine::Screen::width();
  DefaultScreenHeight = engine::Screen::height();
}

void QualityManager::SetQuality(std::int32_t index) {
  engine::Application::setTargetFrameRate(targetFrameRate);
  engine::QualitySettings::setQualityLevel(index == 0 ? 3 : 2);
}

void QualityManager::SetDefaultResolution() {
  // The size is read again here, so the values stored by start do not survive this call.
  DefaultScreenWidth = engine::Screen::width();
  DefaultScreenHeight = engine::Screen::height();
  engine::Screen::setResolution(DefaultScreenWidth, DefaultScreenHeight,
                                engine::Screen::fullScreen());
}

}  // namespace Wraper
