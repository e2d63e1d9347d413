#pragma once

#include <cstdint>

namespace HotUpdate {

// What an update run reports to the update screen.
enum class PROGRESS_TAG : std::int32_t {
  CheckVersioning = 1,
  UpdateListing = 2,
  UpdatePregress = 3,
  UpdateOk = 4,
  ReInstall = 5,
  NotNetwork = 6,
  UploadLua = 7,  // the server is in maintenance
};

}  // namespace HotUpdate
