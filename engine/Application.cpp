#include "engine/Application.h"

#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/QualitySettings.h"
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
  s = State{};
  s.settings = Settings(settingsJson.is_object() ? settingsJson : nlohmann::json::object());
  const Settings& cfg = s.settings;
  s.persistentDataPath = !paths.persistentDataPath.empty() ? paths.persistentDataPath
                                                           : cfg.getString("persistentDataPath");
  s.streamingAssetsPath = !paths.streamingAssetsPath.empty() ? paths.streamingAssetsPath
                                                             : cfg.getString("streamingAssetsPath");
  s.version = cfg.getString("version", s.version);
  s.platform = cfg.getString("platform", s.platform);
  s.deviceId = cfg.getString("deviceUniqueIdentifier");
  if (cfg.has("systemLanguage")) {
    const std::string name = cfg.getString("systemLanguage");
    if (auto lang = systemLanguageFromName(name))
      s.language = *lang;
    else
      Log::warning("unknown systemLanguage setting: " + name);
  }
  s.battery = static_cast<float>(cfg.getDouble("batteryLevel", s.battery));
  const std::string reach = cfg.getString("internetReachability");
  if (reach == "NotReachable")
    s.reachability = NetworkReachability::NotReachable;
  else if (reach == "ReachableViaCarrierDataNetwork")
    s.reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  s.targetFrameRate = static_cast<int>(cfg.getInt("targetFrameRate", s.targetFrameRate));
  Screen::configure(cfg);
  QualitySettings::configure(cfg);
}

const Settings& Application::settings() { return state().settings; }
const std::string& Application::persistentDataPath() { return state().persistentDataPath; }
const std::string& Application::streamingAssetsPath() { return state().streamingAssetsPath; }
const std::string& Application::version() { return state().version; }
const std::string& Application::platform() { return state().platform; }

const std::string& Application::deviceUniqueIdentifier() {
  State& s = state();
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
  if (!s.exitCode) {
    s.exitCode = exitCode;
    s.exitReason = std::move(reason);
  }
  Engine::instance().requestQuit();
}

std::optional<int> Application::exitCode() { return state().exitCode; }
const std::string& Application::exitReason() { return state().exitReason; }

void Application::reset() { configure(nlohmann::json::object()); }

}  // namespace engine
