/*
 * Drives the update screen from language choice to game entry. start() first obtains the language
 * index, fills languageDic from it and only then starts the update, because the handlers look up
 * their texts through L(). UpdateMgr's reports arrive in onProgress, which stores the payload
 * counts in the fields and turns them into the status line, the bar and the dialog. File counts
 * and byte counts come in separate reports, so each progress line combines the newest of both.
 * onComplete marks the update as done and hands over to CsMain.
 */
#include "hotupdate/UpdateUI.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiComponents.h"
#include "host/AppConst.h"
#include "boot/CsMain.h"
#include "hotupdate/UpdateTexts.h"
#include "hotupdate/WholeNumber.h"
#include "resource/DirectoryType.h"
#include "resource/FileHandleSample.h"
#include "resource/FileUtil.h"

namespace HotUpdate {

namespace {

constexpr std::int64_t kMiB = 1048576;
constexpr int kUpdateSceneIndex = 1;

// "#0.00": at least one integer digit, two decimals, a half rounded away from zero. Worked in
// whole numbers: the quotient of a byte count is exact, and a binary midpoint such as 0.125
// would round to even through printf.
std::string megabytes(std::int64_t bytes) {
  const bool negative = bytes < 0;
  // Magnitude without overflow at the most negative count.
  const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(bytes)
                                           : static_cast<std::uint64_t>(bytes);
  const std::uint64_t mib = static_cast<std::uint64_t>(kMiB);
  const std::uint64_t rest = magnitude % mib;  // below 2^20: times 200 cannot overflow
  // Adding half a divisor before dividing rounds halves up. 131072 bytes (0.125 MiB) give
  // (26214400 + 1048576) / 2097152 = 13, printed as "0.13"; 1572864 bytes give 100 + 50 = 150,
  // printed as "1.50".
  const std::uint64_t hundredths = magnitude / mib * 100 + (rest * 200 + mib) / (2 * mib);
  char buf[64];
  // The sign is dropped when the value rounds to zero, so -1 byte prints "0.00" and not "-0.00".
  std::snprintf(buf, sizeof buf, "%s%llu.%02llu", negative && hundredths > 0 ? "-" : "",
                static_cast<unsigned long long>(hundredths / 100),
                static_cast<unsigned long long>(hundredths % 100));
  return buf;
}

void reloadUpdateScene() {
  engine::Log::info("点击");
  engine::SceneManager::loadScene(kUpdateSceneIndex);
}

}  // namespace

UpdateUI::UrlOpener& UpdateUI::urlOpener() {
  // One opener serves the whole process. It is returned by reference, so assigning to urlOpener()
  // replaces it for later clicks.
  static UrlOpener opener = [](const std::string& url) {
    engine::Log::info("open in the browser or store: " + url);
  };
  return opener;
}

std::string UpdateUI::L(const std::string& key) const {
  // find() rather than operator[], which would insert the missing key and is not available on a
  // const map.
  auto it = languageDic.find(key);
  return it == languageDic.end() ? std::string() : it->second;
}

void UpdateUI::setText(const std::weak_ptr<engine::Text>& label, const std::string& text) {
  // An expired or unassigned reference is skipped silently, so a scene may leave a label out.
  if (auto t = label.lock()) t->text = text;
}

void UpdateUI::setActive(const std::weak_ptr<engine::GameObject>& go, bool active) {
  if (auto g = go.lock()) g->setActive(active);
}

void UpdateUI::awake() {
  setActive(alertGO, false);
  setActive(otherGo, false);
  setActive(loadingBarGo, false);
  setText(detail, "");
  setText(loadingInfo, "");
  setText(processText, "");
  if (auto b = bar.lock()) b->setValue(0);
}

void UpdateUI::start() {
  // The callbacks below can run frames later, when the scene may be gone. They hold a weak pointer
  // so that they don't prolong the component's life, and check isDestroyed() as well, since a
  // destroyed component can still be referenced elsewhere.
  auto self = std::weak_ptr<UpdateUI>(std::static_pointer_cast<UpdateUI>(shared_from_this()));
  getLocalSettingLaguange([self](std::int32_t index) {
    auto me = self.lock();
    if (!me || me->isDestroyed()) return;
    // Must come before startUpdate: until the dictionary is filled, L() returns empty strings and
    // the first reports would blank the status line.
    me->applyLanguage(index);
    engine::Log::info("kaishiregengl.....................");
    me->setText(me->versionText, "V " + UpdateMgr::localAppVersion());
    if (auto v = me->versionText.lock(); v && v->gameObject()) v->gameObject()->setActive(true);
    UpdateMgr::Instance()->startUpdate(
        [self](PROGRESS_TAG tag, UpdateMgr::ProgressPayload payload) {
          if (auto ui = self.lock(); ui && !ui->isDestroyed()) ui->onProgress(tag, payload);
        },
        [self](PROGRESS_TAG tag) {
          if (auto ui = self.lock(); ui && !ui->isDestroyed()) ui->onComplete(tag);
        });
  });
}

void UpdateUI::getLocalSettingLaguange(std::function<void(std::int32_t)> callback) {
  using Core::Resource::DirectoryType;
  using Core::Resource::FileUtil;
  // Without the file the callback runs at once, inside this call; otherwise it runs when the read
  // delivers its value. Callers must cope with both.
  if (!FileUtil::FileExist(".language", DirectoryType::WritePath)) {
    callback(0);
    return;
  }
  FileHandleSample::Instance()->readFileStringAboutWrite(
      ".language", [callback = std::move(callback)](script::Value value) {
        const std::string text = value.text().value_or("");
        engine::Log::info("语言.：" + text + " - String");
        // Unreadable content falls back to 0, the system language: "3" gives 3, while "abc" or a
        // number beyond 32 bits gives 0.
        callback(WholeNumber::parse(text).value_or(0));
      });
}

void UpdateUI::applyLanguage(std::int32_t index) {
  languageDic = UpdateTexts::dictionary(index, engine::Application::systemLanguage());
}

bool UpdateUI::barRule(std::int64_t totalNum, std::int64_t totalSize) {
  // The size threshold is in MiB, the count threshold in files; passing either one is enough and
  // both comparisons are strict. With mvd_visiSize at 1, a total of 1048576 bytes does not pass by
  // size, but 1048577 does.
  const float limit = static_cast<float>(AppConst::mvd_visiSize) * static_cast<float>(kMiB);
  return limit < static_cast<float>(totalSize) || totalNum > AppConst::mvd_visiNum;
}

std::string UpdateUI::progressLine(const std::string& ksgx, std::int64_t curSize,
                                   std::int64_t totalSize, std::int64_t curNum,
                                   std::int64_t totalNum) {
  return ksgx + megabytes(curSize) + "M／" + megabytes(totalSize) + "M (" + std::to_string(curNum) +
         "/" + std::to_string(totalNum) + ")";
}

void UpdateUI::writeProgressLine() {
  setText(loadingInfo, progressLine(L("ksgx"), curent_size, totoal_size, curent_num, totoal_num));
}

void UpdateUI::showDialog(const std::string& message, engine::Button::Action action) {
  setText(alert_content, message);
  if (auto button = alert_button.lock()) {
    // Exactly one action: the one of the latest report that showed the dialog.
    button->onClick.removeAllListeners();
    button->onClick.addListener(std::move(action));
  }
  // Shown last, once the message and the action are in place.
  setActive(alertGO, true);
}

void UpdateUI::onProgress(PROGRESS_TAG tag, UpdateMgr::ProgressPayload payload) {
  switch (tag) {
    case PROGRESS_TAG::CheckVersioning:
      setText(loadingInfo, L("jcbb"));
      hideDialog();
      return;
    case PROGRESS_TAG::UpdateListing:
      // A listing report without a payload means the work is still being prepared; with one, it
      // carries the current and total file counts.
      if (!payload) {
        setText(loadingInfo, L("zbgx"));
      } else {
        curent_num = (*payload)[0];
        totoal_num = (*payload)[1];
        // totoal_size is whatever the latest byte report left, and 0 before the first one.
        if (barRule(totoal_num, totoal_size)) {
          setActive(loadingBarGo, true);
          writeProgressLine();
        }
      }
      hideDialog();
      return;
    case PROGRESS_TAG::UpdatePregress:
      if (payload) {
        curent_size = (*payload)[0];
        totoal_size = (*payload)[1];
        // Uses the file count stored by the listing report. The byte counts above are stored even
        // when the rule hides the progress, so later lines have current values.
        if (barRule(totoal_num, totoal_size)) {
          // A total of 0 bytes (only empty files) leaves the bar empty rather than NaN.
          float fraction = 0;
          if (totoal_size > 0)
            fraction = static_cast<float>(curent_size) / static_cast<float>(totoal_size);
          // Keeps the bar and the percentage within range if the current size exceeds the total.
          fraction = std::clamp(fraction, 0.0f, 1.0f);
          if (auto b = bar.lock()) b->setValue(fraction);
          // The cast truncates: 3 MiB of 8 MiB is 0.375 and shows "37%".
          setText(processText, std::to_string(static_cast<int>(fraction * 100)) + "%");
          writeProgressLine();
        }
      }
      hideDialog();
      return;
    case PROGRESS_TAG::ReInstall:
      setText(loadingInfo, L("azzx"));
      // The version in the message is fixed now, but the address is read from AppConst when the
      // button is clicked.
      showDialog(L("djtz") + " v" + AppConst::miniVersion,
                 [] { urlOpener()(AppConst::redirectUrl); });
      setActive(otherGo, true);
      return;
    case PROGRESS_TAG::NotNetwork:
      setText(loadingInfo, L("jcwl"));
      // The button loads the update scene again instead of resuming the interrupted update.
      showDialog(L("jcwl"), reloadUpdateScene);
      return;
    case PROGRESS_TAG::UploadLua:
      setText(loadingInfo, L("whz"));
      showDialog(L("whz"), reloadUpdateScene);
      return;
    default:
      // Unlike the progress cases above, this leaves an open dialog as it is.
      setText(loadingInfo, "---");
      return;
  }
}

void UpdateUI::onComplete(PROGRESS_TAG) {
  setText(loadingInfo, L("gxwc"));
  // Set before enterGame() so that code run by the entry already sees the update as finished.
  AppConst::isUpdated = true;
  // Keep this component alive through the entry script, which may load another scene.
  auto self = shared_from_this();
  CsMain::Instance()->enterGame();
  // The game object is tested because entering the game may have removed it.
  if (gameObject()) gameObject()->setActive(false);
  setText(detail, L("zzcsh"));
  setActive(otherGo, true);
}

void UpdateUI::registerType() {
  engine::registerUiComponents();
  // The field names are plain text, so the compiler does not notice when one stops matching its
  // member.
  engine::ComponentRegistry::instance()
      .add<UpdateUI>()
      .field("bar", &UpdateUI::bar)
      .field("loadingInfo", &UpdateUI::loadingInfo)
      .field("versionText", &UpdateUI::versionText)
      .field("alertGO", &UpdateUI::alertGO)
      .field("alert_content", &UpdateUI::alert_content)
      .field("alert_button", &UpdateUI::alert_button)
      .field("detail", &UpdateUI::detail)
      .field("processText", &UpdateUI::processText)
      .field("otherGo", &UpdateUI::otherGo)
      .field("loadingBarGo", &UpdateUI::loadingBarGo);
}

}  // namespace HotUpdate
