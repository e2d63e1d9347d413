#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

// The consent gate of the update scene: asks once per installation to accept the privacy
// terms and remembers the answer in ".privacy" (content "ok") in the writable directory.
// CustomStart runs the gate; the host never calls it: the scene does (startOnStart) or a
// script that owns the panel.
//
// The privacy-policy page is the setting "privacyUrl"; on the desktop "opening" it writes
// the address as one line to the engine's information log instead of starting a browser.
class PrivacyMgr : public engine::ComponentOf<PrivacyMgr> {
 public:
  static constexpr const char* kMarker = ".privacy";

  std::weak_ptr<engine::Button> xieyi_button;  // the user agreement
  std::weak_ptr<engine::Button> yinsi_button;  // the privacy policy
  std::weak_ptr<engine::Button> ok_button;     // accept
  std::weak_ptr<engine::Button> no_button;     // decline
  std::weak_ptr<engine::GameObject> panel;
  bool startOnStart = false;  // a scene setting: run the gate when the component starts

  void CustomStart();
  void start() override;

  static void registerType();

 private:
  void openPolicyPage();
  void accept();
  void decline();
  void showPanel(bool show);

  bool bound_ = false;
};
