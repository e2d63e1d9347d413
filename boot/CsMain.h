#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "host/PersistentSingleton.h"
#include "script/FunctionRef.h"
#include "script/Runtime.h"

// The host's driver of the scripts for the whole run: the boot proper, entering the game,
// and the per-frame, after-frame, focus and pause calls into the scripts. The other
// subsystems' frame steps and script surface come from their records (host/SubsystemRecord.h).
class CsMain : public Core::PersistentSingleton<CsMain> {
 public:
  static constexpr const char* kEntryModule =
      "c347e2f1c99fe32d7eb6c7b4735facd2.64fea43893b845d96ac6cb974b3a5d23";

  // The script-signature key: the app setting "pk".
  static std::string pk();

  script::Runtime* luaEnv = nullptr;
  bool isStart = false;
  script::FunctionRef updateCall;
  script::FunctionRef lateUpdateCall;
  script::FunctionRef appFocusCall;
  script::FunctionRef appPauseCall;
  std::shared_ptr<engine::Object> luaBundle;  // never set; stays empty

  // The boot proper; with no update screen the game is entered at once.
  void startGame(const std::shared_ptr<engine::GameObject>& hotUpdateGO);
  // Runs the entry module once the update is over.
  void enterGame();
  // Stops the per-frame calls and collects the runtime's garbage.
  void stopGame();
  // The module loader: writable copy first (never for "HotConfig" modules), then packaged.
  // Rewrites `name` into the full path it read.
  std::optional<std::string> loader(std::string& name);

  // Boot step 7: installs the signature check around loader() on luaEnv; false (and a boot
  // failure) when the "pk" setting is not a valid key.
  bool installLoader();

  // Why the last boot could not go on (bad key, configuration failed), if it could not.
  const std::optional<std::string>& bootFailure() const { return bootFailure_; }
  // Why the entry module failed, if it did.
  const std::optional<std::string>& enterFailure() const { return enterFailure_; }

  // The runtime is being released: forget it and every handle into it.
  void releaseRuntime();

  void awake() override;
  void update() override;
  void lateUpdate() override;
  void onApplicationFocus(bool focus) override;
  void onApplicationPause(bool pause) override;

 private:
  void countLaunch();
  bool readConfiguration();
  void dropHandles();
  void failBoot(std::string reason);

  std::optional<std::string> bootFailure_;
  std::optional<std::string> enterFailure_;
};
