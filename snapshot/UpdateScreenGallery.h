#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "snapshot/Picture.h"
#include "snapshot/TextPainter.h"

namespace snapshot {

// The update screen drawn in each of its languages (index 0, the system language, and 1..20)
// at three stages, without a server: the version check, a download with the bar half full and
// its progress line, and the no-connection dialog. The screen is the update scene's own,
// driven through the same progress reports the update manager sends.
class UpdateScreenGallery {
 public:
  enum class Stage { Checking, Downloading, Dialog };
  static constexpr int kLanguageCount = 21;
  static constexpr Stage kStages[] = {Stage::Checking, Stage::Downloading, Stage::Dialog};

  struct Shot {
    int language = 0;
    Stage stage = Stage::Checking;
    std::string file;        // below the output directory
    std::string statusLine;  // the status line's text as drawn
    PixelBox statusBox;      // where the status line's rectangle is in the picture
  };

  static const char* stageName(Stage stage);
  // "English", "Arabic", ...; index 0 is "System language".
  static const char* languageName(int index);

  // `settings` are the app's (luahost.json, as the engine reads them): the screen size, the
  // system language and the version shown.
  explicit UpdateScreenGallery(nlohmann::json settings) : settings_(std::move(settings)) {}

  // One picture; `shot` gets what it shows.
  Picture draw(int language, Stage stage, Shot* shot = nullptr);
  // Every picture into `directory`, with an index.html showing them side by side; false with
  // `error` when a file cannot be written.
  bool writeAll(const std::string& directory, std::vector<Shot>* shots, std::string* error);

 private:
  nlohmann::json settings_;
};

}  // namespace snapshot
