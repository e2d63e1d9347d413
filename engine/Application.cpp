/*
 * Keeps the facts about the application and the device in one process-wide State that the static
 * accessors read and the setters change. configure() rebuilds that State from the settings JSON
 * and the given paths, then hands the same settings to Screen and QualitySettings and reseeds
 * RunRandom. Nothing here takes a lock, so configuring, setting and reading belong on one thread.
 * quit() at most records a status and leaves the stopping to Engine.
 */
#include "engine/Application.h"

#include <fstream>

#include "engine/Engine.h"
#include "engine/EngineSettingKeys.h"
#include "engine/Log.h"
#include "engine/QualitySettings.h"
#include "engine/RunRandom.h"
#include "engine/Screen.h"

namespace engine {

namespace {

struct State {
  Settings settings;
  std::string persistentDataPath;
  std::string streamingAssetsPath;
  std::string version = "1.0.0";
  std::string platform = "Android";
  std::string deviceId;
  SystemLanguage language = SystemLanguage::English;
  float battery = -1;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int targetFrameRate = -1;
  bool focused = true;
  bool paused = false;
  std::optional<int> exitCode;
  std::string exitReason;
};

State& state() {
  static State s;
  return s;
}

// Stable per machine when the settings do not name one.
std::string machineIdentifier() {
  std::ifstream in("/etc/machine-id");
  std::string id;
  if (in && std::getline(in, id) && !id.empty()) return id;
  return "unknown-device";
}

}  // namespace

void Application::configure(const nlohmann::json& settingsJson, const AppPaths& paths) {
  State& s = state();
  // Replaces everything at once, so the exit status, the focus and pause flags and a looked-up
  // device id do not carry over from an earlier configuration. References the accessors handed out
  // stay bound but now show the new values.
  s = State{};
  s.settings = Settings(settingsJson.is_object() ? settingsJson : nlohmann::json::object());
  const Settings& cfg = s.settings;
  s.persistentDataPath = !paths.persistentDataPath.empty() ? paths.persistentDataPath
                                                           : cfg.text(keys::kPersistentDataPath);
  s.streamingAssetsPath = !paths.streamingAssetsPath.empty() ? paths.streamingAssetsPath
                                                             : cfg.text(keys::kStreamingAssetsPath);
  s.version = cfg.text(keys::kVersion);
  s.platform = cfg.text(keys::kPlatform);
  s.deviceId = cfg.text(keys::kDeviceUniqueIdentifier);
  // English from State stays when the key is absent or its name is unknown; only the second case
  // is logged.
  if (cfg.has(keys::kSystemLanguage.name)) {
    const std::string name = cfg.text(keys::kSystemLanguage);
    if (auto lang = systemLanguageFromName(name))
      s.language = *lang;
    else
      Log::warning("unknown systemLanguage setting: " + name);
  }
  s.battery = static_cast<float>(cfg.number(keys::kBatteryLevel));
  // Only these two exact names change anything; other text, misspellings included, leaves the
  // local-network default without a warning.
  const std::string reach = cfg.text(keys::kInternetReachability);
  if (reach == "NotReachable")
    s.reachability = NetworkReachability::NotReachable;
  else if (reach == "ReachableViaCarrierDataNetwork")
    s.reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  s.targetFrameRate = static_cast<int>(cfg.whole(keys::kTargetFrameRate));
  Screen::configure(cfg);
  QualitySettings::configure(cfg);
  RunRandom::reseed();
}

const Settings& Application::settings() { return state().settings; }
const std::string& Application::persistentDataPath() { return state().persistentDataPath; }
const std::string& Application::streamingAssetsPath() { return state().streamingAssetsPath; }
const std::string& Application::version() { return state().version; }
const std::string& Application::platform() { return state().platform; }

const std::string& Application::deviceUniqueIdentifier() {
  State& s = state();
  // Looked up on the first request and kept until the next configure(), so the file is read at
  // most once per configuration.
  if (s.deviceId.empty()) s.deviceId = machineIdentifier();
  return s.deviceId;
}

SystemLanguage Application::systemLanguage() { return state().language; }
float Application::batteryLevel() { return state().battery; }
NetworkReachability Application::internetReachability() { return state().reachability; }
void Application::setInternetReachability(NetworkReachability r) { state().reachability = r; }
int Application::targetFrameRate() { return state().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { state().targetFrameRate = fps; }
bool Application::isFocused() { return state().focused; }
bool Application::isPaused() { return state().paused; }
void Application::setFocused(bool focused) { state().focused = focused; }
void Application::setPaused(bool paused) { state().paused = paused; }
void Application::quit() { Engine::instance().requestQuit(); }

void Application::quit(int exitCode, std::string reason) {
  State& s = state();
  // The first status and its reason stay together: quit(3, "x") followed by quit(0) still reports
  // 3 and "x". A plain quit() records none, so a later call can still set one.
  if (!s.exitCode) {
    s.exitCode = exitCode;
    s.exitReason = std::move(reason);
  }
  Engine::instance().requestQuit();
}

std::optional<int> Application::exitCode() { return state().exitCode; }
const std::string& Application::exitReason() { return state().exitReason; }

// Goes through configure(), so Screen, QualitySettings and RunRandom are set up afresh too.
void Application::reset() { configure(nlohmann::json::object()); }

}  // namespace engine
