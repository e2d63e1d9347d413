// The picture module's side of PictureModule: what the commands reach through it.
#include "snapshot/ImageDecoder.h"
#include "snapshot/PictureModule.h"
#include "snapshot/SnapshotRecorder.h"
#include "snapshot/UpdateScreenGallery.h"

namespace snapshot {
namespace {

// Forwards to a recorder held by value, so destroying the Recording through its base destroys the
// recorder too.
class RecorderRecording final : public Recording {
 public:
  RecorderRecording(std::string directory, SnapshotSchedule schedule)
      : recorder_(std::move(directory), std::move(schedule)) {}
  void setBackground(const engine::Color& c) override { recorder_.setBackground(c); }
  bool start(std::string* error) override { return recorder_.start(error); }
  void stop() override { recorder_.stop(); }
  int written() const override { return recorder_.written(); }
  std::optional<std::string> failure() const override { return recorder_.failure(); }

 private:
  SnapshotRecorder recorder_;
};

class Pictures final : public PictureModule {
 public:
  std::unique_ptr<Recording> record(std::string directory, SnapshotSchedule schedule) override {
    return std::make_unique<RecorderRecording>(std::move(directory), std::move(schedule));
  }
  std::optional<engine::Color> parseColor(const std::string& text) override {
    return SnapshotRecorder::parseColor(text);
  }
  bool decodesAsImage(std::string_view bytes, std::string* error) override {
    // The decoded image is dropped at once; just its presence is the answer.
    return ImageDecoder::decode(bytes, error).has_value();
  }
  bool writeUpdateScreens(nlohmann::json settings, const std::string& directory, std::size_t* count,
                          std::string* error) override {
    UpdateScreenGallery gallery(std::move(settings));
    std::vector<UpdateScreenGallery::Shot> shots;
    const bool ok = gallery.writeAll(directory, &shots, error);
    // Set on failure too, to the number of shots the gallery had listed by then.
    if (count) *count = shots.size();
    return ok;
  }
};

}  // namespace
}  // namespace snapshot

// C linkage keeps the symbol's name unmangled, so it can be looked up as PictureModule::kEntry,
// and default visibility exports it even from a build that hides symbols.
extern "C" __attribute__((visibility("default"))) snapshot::PictureModule* lh_picture_module() {
  // Made on the first call and owned by the module. Callers borrow the pointer; the protected
  // destructor of PictureModule stops them from deleting it.
  static snapshot::Pictures pictures;
  return &pictures;
}
