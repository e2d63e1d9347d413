#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hotupdate/ProgressTag.h"
#include "hotupdate/UpdateMgr.h"

namespace HotUpdate {

// The update screen, on the root object of the update screen in the update scene. Activated
// by the boot: picks the language, shows the version, runs the update and turns its reports
// into the status line, the bar and a one-button dialog; on completion it enters the game.
class UpdateUI : public engine::ComponentOf<UpdateUI> {
 public:
  // Scene references.
  std::weak_ptr<engine::Slider> bar;
  std::weak_ptr<engine::Text> loadingInfo;  // the status line
  std::weak_ptr<engine::Text> versionText;
  std::weak_ptr<engine::GameObject> alertGO;  // the dialog's root
  std::weak_ptr<engine::Text> alert_content;
  std::weak_ptr<engine::Button> alert_button;
  std::weak_ptr<engine::Text> detail;  // a second status line, used at completion
  std::weak_ptr<engine::Text> processText;
  std::weak_ptr<engine::GameObject> otherGo;
  std::weak_ptr<engine::GameObject> loadingBarGo;  // optional

  // From the latest payloads.
  std::int64_t curent_num = 0;
  std::int64_t totoal_num = 0;
  std::int64_t curent_size = 0;
  std::int64_t totoal_size = 0;
  std::map<std::string, std::string> languageDic;

  void awake() override;
  void start() override;

  // The language index of the writable ".language": 0 when there is none or it holds no whole
  // number. Reads wait across frames.
  void getLocalSettingLaguange(std::function<void(std::int32_t)> callback);

  // The two handlers handed to UpdateMgr::startUpdate.
  void onProgress(PROGRESS_TAG tag, UpdateMgr::ProgressPayload payload);
  void onComplete(PROGRESS_TAG tag);

  // Whether the bar and the progress line show for an update of this size.
  static bool barRule(std::int64_t totalNum, std::int64_t totalSize);
  // ksgx + "1.50M／12.00M (3/40)" with the counts given.
  static std::string progressLine(const std::string& ksgx, std::int64_t curSize,
                                  std::int64_t totalSize, std::int64_t curNum,
                                  std::int64_t totalNum);

  // Opens an address with the system's browser or store. The desktop has neither: by default
  // the address is logged; a presenter may show it instead.
  using UrlOpener = std::function<void(const std::string& url)>;
  static UrlOpener& urlOpener();

  // The text of key `key` of the chosen language (empty before the language is known).
  std::string L(const std::string& key) const;

  static void registerType();

 private:
  void applyLanguage(std::int32_t index);
  void setText(const std::weak_ptr<engine::Text>& label, const std::string& text);
  void setActive(const std::weak_ptr<engine::GameObject>& go, bool active);
  void showDialog(const std::string& message, engine::Button::Action action);
  void hideDialog() { setActive(alertGO, false); }
  void writeProgressLine();
};

}  // namespace HotUpdate
