/*
 * Boots the script runtime and then drives the scripts frame by frame. startGame sets up paths and
 * subsystems, builds a fresh runtime, puts a signature-checking module loader on it and runs the
 * configuration module. enterGame then requires the entry module and fetches the callbacks that
 * the frame, focus and pause methods invoke. Those handles refer into the runtime, so
 * releaseRuntime drops them together with luaEnv. Failures are kept as text, in bootFailure_ for
 * the boot and enterFailure_ for the entry module.
 */
#include "boot/CsMain.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <exception>
#include <lua.hpp>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "host/AppConst.h"
#include "host/HostSettingKeys.h"
#include "host/LuaEnvSingleton.h"
#include "host/PublicKeyBlob.h"
#include "host/SignatureCheck.h"
#include "host/Subsystems.h"
#include "host/XDebug.h"
#include "platform/CallNativeUtil.h"
#include "resource/FileUtil.h"

using Core::Resource::FileUtil;

namespace {

// Whole number as the launch counter file holds it: optional surrounding white space and sign.
std::optional<std::int32_t> parseWholeNumber(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // from_chars takes a leading minus but not a plus, so the plus is stripped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test rejects trailing characters: "12x" parses as 12 but stops before the x, so it
  // counts as no number.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string CsMain::pk() { return engine::Application::settings().text(host::keys::kPk); }

void CsMain::awake() {
  Core::PersistentSingleton<CsMain>::awake();
  if (!isHolder()) return;
  // The listener looks the singleton up when it runs instead of capturing this, so a release after
  // the CsMain is gone does nothing.
  LuaEnvSingleton::setReleaseListener([] {
    if (auto main = existing()) main->releaseRuntime();
  });
}

void CsMain::releaseRuntime() {
  luaEnv = nullptr;
  dropHandles();
}

namespace {

// What a module that fails the signature check needs next: which key checked it and how to
// sign. The check's own text (with the module's path) stays as it is, in front.
std::string signatureAdvice(const std::string& error) {
  // The failure is recognised by the wording of the check's errors, so rewording them ends the
  // advice; other errors get an empty suffix.
  if (error.find(" length less than 128!") == std::string::npos &&
      error.find(" has invalid signature!") == std::string::npos)
    return {};
  const std::string key = CsMain::pk();
  // A 20-character key shows as an ellipsis and its last 12 characters; one of 12 or fewer shows
  // whole.
  const std::string tail = key.size() > 12 ? "…" + key.substr(key.size() - 12) : key;
  return " (modules are checked with the key of the setting \"pk\" = \"" + tail + "\" in " +
         engine::Application::streamingAssetsPath() +
         "/luahost.json; sign every source with the private half of that key: luahost sign "
         "--key KEY.pem SRC OUT, or put the public half of the key they were signed with, as "
         "luahost keygen prints it, into \"pk\")";
}

}  // namespace

void CsMain::failBoot(std::string reason) {
  engine::Log::error(reason);
  bootFailure_ = std::move(reason);
}

void CsMain::startGame(const std::shared_ptr<engine::GameObject>& hotUpdateGO) {
  bootFailure_.reset();
  enterFailure_.reset();
  FileUtil::SetReadOnlyDirectory(engine::Application::streamingAssetsPath() + "/");
  FileUtil::SetWriteDirectory(engine::Application::persistentDataPath() + "/");

  auto& subsystems = Subsystems::linked();
  if (const auto& why = subsystems.start()) {
    failBoot("the subsystems cannot start: " + *why);
    return;
  }

  countLaunch();

  engine::Application::setTargetFrameRate(30);
  engine::Time::setTimeScale(1);
  engine::Screen::setSleepTimeout(engine::Screen::kNeverSleep);

  LuaEnvSingleton::destroyEnv();
  luaEnv = &LuaEnvSingleton::Instance();

  subsystems.publishAll(*luaEnv);

  // The loader must be in place first, because the require in readConfiguration is served by it.
  if (!installLoader()) return;
  if (!readConfiguration()) return;

  // With an update screen the boot ends here and entering the game is left to a later enterGame
  // call, which returns early until isUpdated is set.
  if (hotUpdateGO) {
    hotUpdateGO->setActive(true);
  } else {
    AppConst::isUpdated = true;
    AppConst::isPrivacy = true;
    enterGame();
  }
}

void CsMain::countLaunch() {
  // Stays 1 when the file is missing or holds no whole number: "41" gives 42, "abc" gives 1.
  std::int32_t count = 1;
  if (auto text = engine::readPackagedBlocking(FileUtil::GetWritePath(".launch_count"))) {
    // A count that would overflow starts again rather than going negative.
    if (auto n = parseWholeNumber(*text); n && *n < INT32_MAX) {
      count = *n + 1;
      XDebug::Log("_launch_count, count：" + std::to_string(count));
    }
  }
  AppConst::launch_count = count;
  FileUtil::Save(std::optional<std::string_view>(std::to_string(count)), ".launch_count");
}

bool CsMain::installLoader() {
  std::string why;
  auto key = PublicKeyBlob::decode(pk(), &why);
  if (!key) {
    failBoot("the setting \"pk\" is not a valid script-signature key: " + why);
    return false;
  }
  auto check = std::make_shared<SignatureCheck>(std::move(key));
  luaEnv->addLoader([this, check](std::string& name) -> std::optional<std::string> {
    auto bytes = loader(name);
    // An absent file is reported as not found, while a failed check throws, so the require ends
    // with the check's error instead of a missing module.
    if (!bytes) return std::nullopt;
    auto verdict = check->check(name, *bytes);
    if (!verdict.ok) throw script::LoadError(verdict.error);
    return std::move(verdict.content);
  });
  // Only built-in and signed modules load: Lua's own file and C-library searchers go.
  luaEnv->doString(
      "package.path = '' package.cpath = ''\n"
      "package.searchers = {package.searchers[1], package.searchers[2]}",
      "=(boot)");
  return true;
}

std::optional<std::string> CsMain::loader(std::string& name) {
  std::string relative = name;
  // Module "ui.main" becomes "ui/main.lu" under either root.
  std::replace(relative.begin(), relative.end(), '.', '/');
  relative += ".lu";

  std::string writable = engine::Application::persistentDataPath() + "/" + relative;
  // This is a substring test, so HotConfig_vg is read from the packaged files only, just like
  // HotConfig.
  if (name.find("HotConfig") == std::string::npos) {
    if (auto bytes = engine::readPackagedBlocking(writable)) {  // a plain file read
      name = writable;
      return bytes;
    }
  }
  std::string packaged = engine::Application::streamingAssetsPath() + "/" + relative;
  name = packaged;
  return engine::readPackagedBlocking(packaged);
}

bool CsMain::readConfiguration() {
  std::string country;
  try {
    country = platform::CallNativeUtil::Instance()->getCountryCode();
  } catch (const std::exception& e) {
    failBoot(std::string("the country code could not be read: ") + e.what());
    return false;
  }
  script::CallResult loaded;
  if (country == "VG") {
    engine::Log::info("走_h_vg");
    loaded = luaEnv->doString("require 'HotConfig_vg'", "chunk");
  } else {
    engine::Log::info("走_h_");
    loaded = luaEnv->doString("require 'HotConfig'", "chunk");
  }
  if (!loaded.ok) {
    failBoot("the configuration module failed: " + loaded.error + signatureAdvice(loaded.error));
    return false;
  }

  script::TableRef hc = luaEnv->globalTable("_h_c_");
  script::TableRef ts = luaEnv->globalTable("_t_s_");
  // A missing table or key gives an empty string, so gaps in the configuration do not stop the
  // boot.
  auto text = [](const script::TableRef& t, const char* key) {
    return t ? t.text(key).value_or("") : std::string();
  };
  AppConst::gameID = luaEnv->globalText("_GAME_ID").value_or("");
  AppConst::gameChannel = luaEnv->globalText("_GAME_CHANNEL").value_or("");
  std::string system = AppConst::getSystemType();
  AppConst::UpdateResUrl = "http://" + text(hc, "h") + "/" + text(hc, "d") + "/" + system + "_res/";
  AppConst::UpdateResUrl_mvd =
      "http://" + text(hc, "h_m") + "/" + text(hc, "d") + "/" + system + "_res/";
  AppConst::redirectUrl = text(hc, "u");
  AppConst::flyerID = text(ts, "f_id");
  AppConst::adToken = text(ts, "a_to");
  AppConst::helpID = text(ts, "h_id");
  bool debug = ts && ts.boolean("isDebug");
  AppConst::isDebug = debug;
  AppConst::isCanLog = debug;

  // Runs after isCanLog has taken the debug flag, since the device list may only turn logging on.
  auto devices = engine::Application::settings().getStringArray(host::keys::kLogDevices.name);
  const std::string& device = engine::Application::deviceUniqueIdentifier();
  if (std::find(devices.begin(), devices.end(), device) != devices.end()) AppConst::isCanLog = true;
  return true;
}

void CsMain::enterGame() {
  AppConst::isPrivacy = true;
  if (!AppConst::isUpdated) return;
  if (!luaEnv) return;
  engine::Log::info("走lu。。。。。");
  auto r = luaEnv->doString(std::string("require '") + kEntryModule + "'", "chunk");
  if (!r.ok) {
    enterFailure_ = "the entry module failed: " + r.error + signatureAdvice(r.error);
    return;
  }
  enterFailure_.reset();
  // Reached only when the entry module ran without error, so a failed module does not start the
  // frame calls. The callbacks are looked up afterwards, once the module has had its chance to
  // define them.
  isStart = true;
  updateCall = luaEnv->globalFunction("update_lua");
  lateUpdateCall = luaEnv->globalFunction("lateupdate_lua");
  appFocusCall = luaEnv->globalFunction("onapplicationfocus_lua");
  appPauseCall = luaEnv->globalFunction("onapplicationpause_lua");
}

void CsMain::stopGame() {
  XDebug::Log("stop game");
  // This gates update and lateUpdate only; the handles stay, so focus and pause calls still reach
  // the scripts.
  isStart = false;
  if (luaEnv) luaEnv->fullGc();
}

void CsMain::dropHandles() {
  updateCall = {};
  lateUpdateCall = {};
  appFocusCall = {};
  appPauseCall = {};
}

void CsMain::update() {
  if (!isStart) return;
  auto& subsystems = Subsystems::linked();
  // start() returns a reason when the subsystems cannot run, and the whole frame is then skipped.
  if (subsystems.start()) return;
  subsystems.runFrame(FramePlace::BeforeScripts);
  float dt = static_cast<float>(engine::Time::deltaTime());
  if (updateCall) updateCall.invoke(dt);
  subsystems.runFrame(FramePlace::AfterScripts);
  if (luaEnv) luaEnv->maintenance();
}

void CsMain::lateUpdate() {
  if (!isStart) return;
  if (lateUpdateCall) lateUpdateCall.invoke(static_cast<float>(engine::Time::deltaTime()));
  // Comes after the scripts' late update, and runs even when there is no lateupdate_lua to call.
  Subsystems::linked().runFrame(FramePlace::AfterFrame);
}

void CsMain::onApplicationFocus(bool focus) {
  if (appFocusCall) appFocusCall.invoke(focus);
}

void CsMain::onApplicationPause(bool pause) {
  if (appPauseCall) appPauseCall.invoke(pause);
}
