#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Values.h"
#include "snapshot/SnapshotSchedule.h"

namespace snapshot {

// What the commands use of the pictures. The drawing code and its libraries (cairo, Pango,
// HarfBuzz, fontconfig, libjpeg, libpng and some thirty more they pull in) live in the module
// kModuleFile beside the executable, opened the first time a run asks for pictures; a run
// without them never maps those libraries (host/LoadableModule.h).

// The pictures of a run (SnapshotRecorder).
class Recording {
 public:
  virtual ~Recording() = default;
  virtual void setBackground(const engine::Color& c) = 0;
  virtual bool start(std::string* error) = 0;
  virtual void stop() = 0;
  virtual int written() const = 0;
  virtual std::optional<std::string> failure() const = 0;
};

class PictureModule {
 public:
  static constexpr const char* kModuleFile = "luahost-pictures.so";
  static constexpr const char* kEntry = "lh_picture_module";

  // The module, opened once per process; nullptr with `error` (one line naming the module)
  // when it cannot be opened.
  static PictureModule* open(std::string* error);

  virtual std::unique_ptr<Recording> record(std::string directory, SnapshotSchedule schedule) = 0;
  // "#RRGGBB" or "#RRGGBBAA"; nothing on anything else.
  virtual std::optional<engine::Color> parseColor(const std::string& text) = 0;
  // Whether `bytes` decode whole as a PNG or JPEG image a load would take.
  virtual bool decodesAsImage(std::string_view bytes, std::string* error) = 0;
  // The update screen in every language (UpdateScreenGallery) into `directory`; the number
  // of pictures in `count`.
  virtual bool writeUpdateScreens(nlohmann::json settings, const std::string& directory,
                                  std::size_t* count, std::string* error) = 0;

 protected:
  ~PictureModule() = default;
};

}  // namespace snapshot

// The module's entry point (PictureModuleEntry.cpp).
extern "C" snapshot::PictureModule* lh_picture_module();
