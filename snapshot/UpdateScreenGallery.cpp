/*
 * Draws the update scene's screen for 21 language numbers at three stages, with no update running,
 * and writes the pictures and an HTML index. draw resets the engine, builds the scene's
 * UpdateScreen object, feeds its UpdateUI the progress reports of the stage and rasterizes the
 * result. writeAll calls it for each language and stage and links the files by the names that
 * fileName gives to both. The engine, its settings and AppConst::mvd_visiNum are shared by the
 * whole process, so draws must run one after another.
 */
#include "snapshot/UpdateScreenGallery.h"

#include <filesystem>
#include <fstream>

#include "boot/DefaultScenes.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "engine/ui/Canvas.h"
#include "host/AppConst.h"
#include "hotupdate/UpdateTexts.h"
#include "hotupdate/UpdateUI.h"
#include "snapshot/SceneRasterizer.h"

namespace snapshot {

namespace {

// The position is the language number that draw also hands to UpdateTexts::dictionary, so the
// order here must match the numbering there.
constexpr const char* kLanguages[UpdateScreenGallery::kLanguageCount] = {"System language",
                                                                         "English",
                                                                         "Simplified Chinese",
                                                                         "Traditional Chinese",
                                                                         "Japanese",
                                                                         "Korean",
                                                                         "Spanish (formal)",
                                                                         "Spanish (familiar)",
                                                                         "Arabic",
                                                                         "Portuguese (European)",
                                                                         "Portuguese (Brazilian)",
                                                                         "Turkish",
                                                                         "Vietnamese",
                                                                         "German",
                                                                         "Thai",
                                                                         "French",
                                                                         "Russian",
                                                                         "Italian",
                                                                         "Indonesian",
                                                                         "Malay",
                                                                         "Polish"};

// A download of 40 files and 12 MiB, half of it in: the bar shows whatever the thresholds.
constexpr std::int64_t kFiles = 40, kBytes = 12LL * 1048576;

// The update screen's object of the update scene, active.
nlohmann::json updateScreenObject() {
  const auto scene = nlohmann::json::parse(DefaultScenes::updateScene());
  for (const auto& o : scene.at("objects"))
    if (o.value("name", "") == "UpdateScreen") {
      // A copy, as the parsed scene is const and ends with this function.
      nlohmann::json screen = o;
      screen["active"] = true;
      return screen;
    }
  // A JSON null when the scene has no such object; draw returns its 1 × 1 picture if no UpdateUI
  // comes out of it.
  return nullptr;
}

std::string fileName(int language, UpdateScreenGallery::Stage stage) {
  // Language 8 at the dialog stage gives update-08-dialog.png; two digits keep the files in
  // language order when sorted by name.
  char name[64];
  std::snprintf(name, sizeof name, "update-%02d-%s.png", language,
                UpdateScreenGallery::stageName(stage));
  return name;
}

}  // namespace

const char* UpdateScreenGallery::stageName(Stage stage) {
  switch (stage) {
    case Stage::Checking:
      return "checking";
    case Stage::Downloading:
      return "downloading";
    default:
      return "dialog";
  }
}

const char* UpdateScreenGallery::languageName(int index) {
  return index >= 0 && index < kLanguageCount ? kLanguages[index] : "English";
}

Picture UpdateScreenGallery::draw(int language, Stage stage, Shot* shot) {
  engine::Engine::reset();
  engine::Application::configure(settings_);
  // Comes before instantiate, which needs the type to build the component that is looked up next.
  HotUpdate::UpdateUI::registerType();
  auto root = engine::instantiate(updateScreenObject());
  auto ui = root ? root->getComponent<HotUpdate::UpdateUI>() : nullptr;
  Picture picture(1, 1);
  if (!ui) return picture;
  // What start() does before the update begins, without reading files or the network.
  ui->languageDic =
      HotUpdate::UpdateTexts::dictionary(language, engine::Application::systemLanguage());
  if (auto v = ui->versionText.lock()) {
    v->text = "V " + settings_.value("appVersion", std::string("1.0.0"));
    if (v->gameObject()) v->gameObject()->setActive(true);
  }
  using HotUpdate::PROGRESS_TAG;
  // Sent for all three stages; a download or a lost connection is then reported on top of it, as a
  // later event of the same run.
  ui->onProgress(PROGRESS_TAG::CheckVersioning, std::nullopt);
  if (stage == Stage::Downloading) {
    // A setting of the whole process, put back below so that the change reaches no further than
    // these two reports.
    const auto visible = AppConst::mvd_visiNum;
    AppConst::mvd_visiNum = 0;  // the bar shows for any download
    // Half of each total: 20 of 40 files, then 6291456 of 12582912 bytes.
    ui->onProgress(PROGRESS_TAG::UpdateListing, std::array<std::int64_t, 2>{kFiles / 2, kFiles});
    ui->onProgress(PROGRESS_TAG::UpdatePregress, std::array<std::int64_t, 2>{kBytes / 2, kBytes});
    AppConst::mvd_visiNum = visible;
  } else if (stage == Stage::Dialog) {
    ui->onProgress(PROGRESS_TAG::NotNetwork, std::nullopt);
  }
  engine::Canvas::forceUpdateCanvases();
  SceneRasterizer rasterizer;
  picture = rasterizer.draw();
  // Filled in before the reset below, while the scene that the picture shows is still loaded.
  if (shot) {
    shot->language = language;
    shot->stage = stage;
    shot->file = fileName(language, stage);
    auto line = ui->loadingInfo.lock();
    if (line && line->rectTransform()) {
      shot->statusLine = line->text;
      engine::Vector3 c[4];
      line->rectTransform()->getWorldCorners(c);
      // Corner 0 is the bottom left and corner 2 the top right, with y growing upwards. In a
      // picture 720 high, corners (100, 50) and (500, 90) give left 100, top 720 - 90 = 630, width
      // 400 and height 40.
      shot->statusBox = {c[0].x, picture.height() - c[2].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
  }
  engine::Engine::reset();
  return picture;
}

bool UpdateScreenGallery::writeAll(const std::string& directory, std::vector<Shot>* shots,
                                   std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(directory, ec);
  // create_directories also returns false for a folder that is already there, so this test
  // decides, not its result.
  if (!fs::is_directory(directory, ec)) {
    if (error) *error = "cannot create the directory " + directory;
    return false;
  }
  // Handed over only at the end: a failure on the way leaves the caller's list as it was.
  std::vector<Shot> all;
  for (int language = 0; language < kLanguageCount; ++language) {
    for (Stage stage : kStages) {
      Shot shot;
      Picture p = draw(language, stage, &shot);
      if (!p.writePng((fs::path(directory) / shot.file).string(), error)) return false;
      all.push_back(std::move(shot));
    }
  }
  // Opened after the 63 pictures are written, so a picture that fails leaves no new index.
  std::ofstream html(fs::path(directory) / "index.html");
  html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Update screen</title>\n"
          "<style>body{font-family:sans-serif;background:#222;color:#eee}"
          "td{padding:4px;vertical-align:top}img{width:400px;border:1px solid #555}"
          "th{text-align:left}</style></head><body>\n<h1>Update screen, every language</h1>\n"
          "<table>\n<tr><th>#</th><th>Language</th>";
  for (Stage stage : kStages) html << "<th>" << stageName(stage) << "</th>";
  html << "</tr>\n";
  for (int language = 0; language < kLanguageCount; ++language) {
    html << "<tr><td>" << language << "</td><td>" << languageName(language) << "</td>";
    for (Stage stage : kStages) {
      const std::string file = fileName(language, stage);
      html << "<td><a href=\"" << file << "\"><img src=\"" << file << "\" alt=\""
           << languageName(language) << ", " << stageName(stage) << "\"></a></td>";
    }
    html << "</tr>\n";
  }
  html << "</table>\n</body></html>\n";
  html.close();
  // One test covers opening, writing and the last flush: a failure in any of them stays set in the
  // stream.
  if (!html) {
    if (error) *error = (fs::path(directory) / "index.html").string() + ": cannot write";
    return false;
  }
  if (shots) *shots = std::move(all);
  return true;
}

}  // namespace snapshot
