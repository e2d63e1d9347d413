#pragma once

#include <cstdint>

#include "host/PersistentSingleton.h"

namespace Wraper {

// Quality level and resolution choices for scripts; one for the whole run.
class QualityManager : public Core::PersistentSingleton<QualityManager> {
 public:
  std::int32_t targetFrameRate = 30;
  std::int32_t DefaultScreenWidth = 1334;
  std::int32_t DefaultScreenHeight = 750;
  std::int32_t DesignWidth = 960;
  std::int32_t DesignHeight = 540;

  void start() override;
  // The frame rate, then quality level 3 for index 0 and 2 for any other.
  void SetQuality(std::int32_t index);
  // Takes the current screen size as the default and asks for it, keeping full-screen mode.
  void SetDefaultResolution();
};

}  // namespace Wraper
