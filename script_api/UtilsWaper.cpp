/*
 * Carries out what scripts ask of the host: quitting or restarting, reading clocks, device facts
 * and files, hashing and packing bytes, and working on scene objects. Quit and restart first stop
 * the running game and clear the subsystems, then let releaseRuntimeThen destroy the script
 * runtime on a later turn before the final step. File reads answer later through callBack, which
 * calls a script global by name. FindChildren and setLayer share one walk over active objects.
 */
#include "script_api/UtilsWaper.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <span>
#include <stdexcept>

#include "boot/CsMain.h"
#include "engine/Application.h"
#include "engine/Clipboard.h"
#include "engine/ColorUtility.h"
#include "engine/DebugDraw.h"
#include "engine/Engine.h"
#include "engine/Handheld.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/UIEffect.h"
#include "host/AppConst.h"
#include "host/LuaEnvSingleton.h"
#include "host/Subsystems.h"
#include "host/XDebug.h"
#include "platform/CallNativeUtil.h"
#include "resource/FileHandleSample.h"
#include "script_api/LeanTapWaper.h"
#include "util/Data.h"
#include "util/Md5Digest.h"

namespace {

constexpr int kUpdateSceneIndex = 1;

// Ticks are 100 nanoseconds long, hence the division: one second after the start of 1970 gives
// kTicksTo1970 + 10,000,000.
std::int64_t utcTicksNow() {
  const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
  return UtilsWaper::kTicksTo1970 +
         std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count() / 100;
}

// Releasing the runtime inside the script call that asked for it would pull the state from
// under that call; the release waits for the start of the next frame.
void releaseRuntimeThen(std::function<void()> next) {
  // The runtime goes before `next` runs, so a scene load or quit placed there starts with the old
  // scripts already gone.
  engine::Engine::instance().post([next = std::move(next)] {
    LuaEnvSingleton::destroyEnv();
    if (next) next();
  });
}

void callBack(const std::string& callbackStr, script::Value result) {
  // Looked up when the read finishes, not when it was requested, because a quit or restart may
  // have released the runtime in between.
  script::Runtime* rt = LuaEnvSingleton::current();
  if (!rt) {
    engine::Log::warning("file read for " + callbackStr + " finished after the scripts stopped");
    return;
  }
  auto r = rt->callGlobalValues(callbackStr, {std::move(result)});
  if (!r) engine::Log::error(r.traceback.empty() ? r.error : r.traceback);
}

}  // namespace

void UtilsWaper::QuitApplication(std::optional<std::int32_t> code) {
  // Checked before anything is torn down, so a code such as 256 throws while the game is still
  // running. No code at all is accepted.
  if (code && (*code < 0 || *code > 255))
    throw std::invalid_argument("QuitApplication: an exit code is 0 to 255, not " +
                                std::to_string(*code));
  XDebug::Log("UtilsWaper.QuitApplication Application.Quit()");
  if (auto main = CsMain::existing()) main->stopGame();
  Subsystems::linked().clearForQuit();
  LeanTapWaper::Remove_Tap_listeners();
  releaseRuntimeThen([code] {
    if (code)
      engine::Application::quit(*code, "a script quit with exit code " + std::to_string(*code));
    else
      engine::Application::quit();
  });
}

// Takes object names separated by '|' and skips empty ones. "A||B" gives "A" at 0, an empty name
// at 2 and "B" at 3; then `from` is 5, past the size of 4, and the loop ends. An empty string
// destroys nothing.
void UtilsWaper::restartApp(const std::string& destroyGOStr) {
  if (auto main = CsMain::existing()) main->stopGame();
  Subsystems::linked().clearForRestart();
  std::size_t from = 0;
  while (from <= destroyGOStr.size()) {
    std::size_t bar = destroyGOStr.find('|', from);
    if (bar == std::string::npos) bar = destroyGOStr.size();
    const std::string name = destroyGOStr.substr(from, bar - from);
    from = bar + 1;
    if (name.empty()) continue;
    // The name is compared again so that an object found by anything but its exact name is left
    // alone.
    if (auto go = engine::GameObject::find(name); go && go->name() == name) {
      XDebug::Log("UtilsWaper.restartApp destroy " + name);
      engine::destroy(go);
    }
  }
  releaseRuntimeThen([] { engine::SceneManager::loadScene(kUpdateSceneIndex); });
}

void UtilsWaper::LoadSceneInBuild(std::int32_t index) { engine::SceneManager::loadScene(index); }

void UtilsWaper::SetTargetFrameRate(std::int32_t tF) {
  engine::Application::setTargetFrameRate(tF);
}

std::string UtilsWaper::getSystemType() { return AppConst::getSystemType(); }

std::int32_t UtilsWaper::getLaunchCount() { return AppConst::launch_count; }

std::int32_t UtilsWaper::getMVDVersion() { return AppConst::mvd_version; }

std::string UtilsWaper::getDeviceID() { return engine::Application::deviceUniqueIdentifier(); }

// Whole milliseconds since launch, at 10,000 ticks each. After 25 days the count is 2,160,000,000,
// which comes out as -2,134,967,296, so callers must expect negative values.
std::int32_t UtilsWaper::launchTimeStampAt(std::int64_t nowTicks) {
  // Wraps like the 32-bit value it is after about 24.8 days.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(
      static_cast<std::uint64_t>((nowTicks - AppConst::launchTime) / 10000)));
}

// Milliseconds since 1970 exceed 32 bits, but a double holds them exactly up to 2^53. Part
// milliseconds are dropped: 15,000 ticks past 1970 give 1.
double UtilsWaper::currentTimeStampAt(std::int64_t nowTicks) {
  return static_cast<double>((nowTicks - kTicksTo1970) / 10000);
}

std::int32_t UtilsWaper::getLaunchTimeStamp() { return launchTimeStampAt(utcTicksNow()); }

double UtilsWaper::getCurrentTimeStamp() { return currentTimeStampAt(utcTicksNow()); }

double UtilsWaper::getBatteryLevel() {
  const float level = engine::Application::batteryLevel();
  // Cuts to a whole percentage without rounding, so 0.505 gives 50.
  return static_cast<double>(static_cast<int>(level * 100.0f));
}

std::string UtilsWaper::getLocaleInfo() {
  return platform::CallNativeUtil::Instance()->getLocaleInfo();
}

std::string UtilsWaper::getBundleVersionCore() {
  return platform::CallNativeUtil::Instance()->getBundleVersionCore();
}

bool UtilsWaper::canOpenURL(const std::string& urlStr) {
  return platform::CallNativeUtil::Instance()->canOpenURL(urlStr);
}

bool UtilsWaper::isRootSystem() { return platform::CallNativeUtil::Instance()->isRootSystem(); }

void UtilsWaper::setVibrator(std::int32_t feedbacktype) {
  platform::CallNativeUtil::Instance()->setVibrator(feedbacktype);
}

void UtilsWaper::joinQGroup(const std::string& groupUin, const std::string& key) {
  platform::CallNativeUtil::Instance()->joinQGroup(groupUin, key);
}

// Keeps a copy of the callback's name rather than a function, so nothing here holds on to the
// runtime while the read is pending.
void UtilsWaper::readFileString(const std::string& fileName, const std::string& callbackStr) {
  FileHandleSample::Instance()->readFileString(
      fileName, [callbackStr](script::Value v) { callBack(callbackStr, std::move(v)); });
}

void UtilsWaper::readFileBytes(const std::string& fileName, const std::string& callbackStr) {
  FileHandleSample::Instance()->readFileBytes(
      fileName, [callbackStr](script::Value v) { callBack(callbackStr, std::move(v)); });
}

std::string UtilsWaper::generateMd5(const std::string& sourceStr) {
  Core::Util::Md5Digest md5;
  md5.update(sourceStr);
  return md5.hex();
}

// Counts bytes, not characters: "é" in UTF-8 counts as 2.
std::int32_t UtilsWaper::GetStringByteLength(const std::string& tStr) {
  return static_cast<std::int32_t>(tStr.size());
}

std::optional<std::vector<std::uint8_t>> UtilsWaper::CompressGZib(
    const std::optional<std::vector<std::uint8_t>>& inData) {
  XDebug::Log(std::string("UtilsWaper.CompressGZib input absent: ") + (inData ? "False" : "True"));
  std::vector<std::uint8_t> out;
  // Absent input and a failed compression end alike, in a logged error and no value; present but
  // empty input still goes to the compressor.
  if (!inData || !Core::Util::Data::CompressGZib(std::span(*inData), out)) {
    XDebug::LogError("compressZlib failed");
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> UtilsWaper::DecompressGZib(
    const std::optional<std::vector<std::uint8_t>>& inData) {
  if (!inData) return std::nullopt;
  // Declared outside the try so that bytes written before a failure or exception survive it. They
  // are returned if there are any; otherwise the result is no value. A success with empty output
  // returns an empty vector instead.
  std::vector<std::uint8_t> out;
  try {
    if (Core::Util::Data::DecompressGZib(std::span(*inData), out)) return out;
    XDebug::LogError("DecompressZlib failed");
  } catch (const std::exception& e) {
    engine::Log::error(std::string("DecompressGZib Exception  ") + e.what());
  }
  if (out.empty()) return std::nullopt;
  return out;
}

void UtilsWaper::CopyToSysBuffer(const std::optional<std::string>& str) {
  // An absent string leaves the clipboard as it was, while an empty one is written to it.
  if (str) engine::Clipboard::setText(*str);
}

namespace {

// `go`, then its descendants depth first, skipping the subtree of any whose own flag is off;
// stops when `fn` answers true.
template <class Fn>
bool walkActiveBelow(engine::GameObject& go, Fn&& fn) {
  // The starting object is visited whatever its own flag says; the flag test below applies to
  // descendants.
  if (fn(go)) return true;
  engine::Transform& t = go.transform();
  for (std::size_t i = 0; i < t.childCount(); ++i) {
    engine::GameObject* child = t.getChild(i)->gameObject();
    if (child && child->activeSelf() && walkActiveBelow(*child, fn)) return true;
  }
  return false;
}

}  // namespace

// Returns the first match in depth-first order, which can be `go` itself, or null. If child A
// holds a "Hit" and a later sibling of A is also named "Hit", the one inside A wins.
std::shared_ptr<engine::GameObject> UtilsWaper::FindChildren(engine::GameObject& go,
                                                             const std::string& name) {
  std::shared_ptr<engine::GameObject> found;
  walkActiveBelow(go, [&](engine::GameObject& g) {
    if (g.name() != name) return false;
    found = g.shared();
    return true;
  });
  return found;
}

void UtilsWaper::SetUIEffectEnabled(const std::shared_ptr<engine::GameObject>& obj, bool value) {
  if (obj && !obj->isDestroyed()) engine::UIEffect::setEnabledInTree(*obj, value);
}

void UtilsWaper::SetUIEffectEnabled(const std::shared_ptr<engine::Component>& cpnt, bool value) {
  if (cpnt && !cpnt->isDestroyed() && cpnt->gameObject())
    engine::UIEffect::setEnabledInTree(*cpnt->gameObject(), value);
}

void UtilsWaper::setLayer(engine::GameObject& go, std::int32_t layer) {
  walkActiveBelow(go, [&](engine::GameObject& g) {
    g.setLayer(layer);
    // False keeps the walk going through the whole active tree; inactive subtrees keep their old
    // layer.
    return false;
  });
}

engine::Color UtilsWaper::GetColorByHexCol(const std::string& hStr) {
  if (auto c = engine::ColorUtility::tryParseHtmlString(hStr)) return *c;
  XDebug::LogError("UtilsWaper.GetColorByHexCol cannot read the colour " + hStr);
  // Unreadable text yields transparent black, which a caller can't tell from a colour that really
  // is all zeros.
  return {0, 0, 0, 0};
}

void UtilsWaper::SetDeviceVibrate() { engine::Handheld::vibrate(); }

void UtilsWaper::DrawLine(float sx, float sy, float sz, float ex, float ey, float ez,
                          const engine::Color& color, float duration) {
  engine::DebugDraw::drawLine({sx, sy, sz}, {ex, ey, ez}, color, duration);
}

void UtilsWaper::DrawCircle(const engine::Vector3& p, float radius, const engine::Color& color,
                            float duration) {
  engine::Vector3 prev{0, 0, 0};
  bool first = true;
  // Steps around the XZ plane at height p.y, 0.01 radians at a time, which makes over 600 line
  // calls per circle whatever the radius.
  for (float a = 0; a < 6.2831855f; a += 0.01f) {
    const engine::Vector3 cur{p.x + std::cos(a) * radius, p.y, p.z + std::sin(a) * radius};
    if (!first) engine::DebugDraw::drawLine(prev, cur, color, duration);
    prev = cur;
    first = false;
  }
}
