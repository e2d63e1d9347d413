#include "script_api/UtilsWaper.h"

#include "engine/Application.h"
#include "host/AppConst.h"

std::string UtilsWaper::getSystemType() { return AppConst::getSystemType(); }

std::int32_t UtilsWaper::getLaunchCount() { return AppConst::launch_count; }

std::int32_t UtilsWaper::getMVDVersion() { return AppConst::mvd_version; }

std::string UtilsWaper::getDeviceID() { return engine::Application::deviceUniqueIdentifier(); }

void UtilsWaper::SetTargetFrameRate(std::int32_t tF) {
  engine::Application::setTargetFrameRate(tF);
}
