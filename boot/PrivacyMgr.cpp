/*
 * Decides whether the game may be entered yet. CustomStart looks for the marker file: if it exists
 * the game is entered at once, otherwise the panel is shown and its buttons lead to accept, which
 * tries to write the marker and enters the game, or to decline, which quits. Both outcomes are
 * also kept in AppConst::isPrivacy.
 */
#include "boot/PrivacyMgr.h"

#include <optional>
#include <string_view>

#include "boot/CsMain.h"
#include "engine/Application.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "host/AppConst.h"
#include "host/HostSettingKeys.h"
#include "resource/FileUtil.h"

using Core::Resource::FileUtil;

namespace {

// The gate may run before the boot has set the writable directory.
void ensureWriteDirectory() {
  if (FileUtil::writeDirectory().empty())
    FileUtil::SetWriteDirectory(engine::Application::persistentDataPath() + "/");
}

}  // namespace

void PrivacyMgr::start() {
  if (startOnStart) CustomStart();
}

void PrivacyMgr::showPanel(bool show) {
  if (auto p = panel.lock()) p->setActive(show);
}

void PrivacyMgr::CustomStart() {
  engine::Log::info("隐私 CustomStart 1");
  ensureWriteDirectory();
  // Only the file's existence counts; its content is not read.
  if (FileUtil::FileExist(kMarker, Core::Resource::DirectoryType::WritePath)) {
    engine::Log::info("隐私 CustomStart 2");
    AppConst::isPrivacy = true;
    showPanel(false);
    CsMain::Instance()->enterGame();
    return;
  }
  engine::Log::info("隐私 CustomStart 3");
  showPanel(true);
  engine::Log::info("隐私 CustomStart 4");
  // A second run while the panel is up must not bind the buttons twice (accept would run twice).
  if (bound_) return;
  // Stays set for good, so a button that is missing now is skipped and a later run will not bind
  // it.
  bound_ = true;
  // The listeners hold the component weakly: they do not keep it alive, and a click after it is
  // gone does nothing.
  std::weak_ptr<PrivacyMgr> self = std::static_pointer_cast<PrivacyMgr>(shared_from_this());
  auto bind = [&self](const std::weak_ptr<engine::Button>& button, void (PrivacyMgr::*act)()) {
    if (auto b = button.lock())
      b->onClick.addListener([self, act] {
        if (auto m = self.lock()) ((*m).*act)();
      });
  };
  bind(xieyi_button, &PrivacyMgr::openPolicyPage);
  bind(yinsi_button, &PrivacyMgr::openPolicyPage);
  bind(ok_button, &PrivacyMgr::accept);
  bind(no_button, &PrivacyMgr::decline);
}

void PrivacyMgr::openPolicyPage() {
  engine::Log::info(engine::Application::settings().text(host::keys::kPrivacyUrl));
}

void PrivacyMgr::accept() {
  // Set before enterGame, so code run from there already sees the consent.
  AppConst::isPrivacy = true;
  showPanel(false);
  ensureWriteDirectory();
  // Without the marker the next launch simply asks again; the game is entered all the same.
  if (!FileUtil::Save(std::optional<std::string_view>("ok"), kMarker))
    engine::Log::warning("privacy: could not write .privacy; the next launch asks again");
  CsMain::Instance()->enterGame();
}

// Writes no marker, so the next launch asks again.
void PrivacyMgr::decline() {
  AppConst::isPrivacy = false;
  showPanel(false);
  engine::Application::quit();
}

void PrivacyMgr::registerType() {
  engine::ComponentRegistry::instance()
      .add<PrivacyMgr>()
      .field("xieyi_button", &PrivacyMgr::xieyi_button)
      .field("yinsi_button", &PrivacyMgr::yinsi_button)
      .field("ok_button", &PrivacyMgr::ok_button)
      .field("no_button", &PrivacyMgr::no_button)
      .field("panel", &PrivacyMgr::panel)
      .field("startOnStart", &PrivacyMgr::startOnStart);
}
