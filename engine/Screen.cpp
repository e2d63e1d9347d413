/*
 * Keeps one process-wide record of the display's values; getters read it and setters change it,
 * with no call to a real display. configure() starts it afresh from the settings. The two
 * setResolution forms treat the safe area differently: the one with a full-screen flag resets it
 * to the whole screen, the other preserves a custom one.
 */
#include "engine/Screen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/EngineSettingKeys.h"

namespace engine {

namespace {

struct State {
  int width = 1334;
  int height = 750;
  float dpi = 320;
  Rect safeArea{0, 0, 1334, 750};
  int sleepTimeout = Screen::kSystemSetting;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool fullScreen = true;
};

State& state() {
  static State s;
  return s;
}

// In the order of ScreenOrientation, whose values start at 1: configure() turns index 2,
// LandscapeLeft, into 2 + 1 = 3.
constexpr std::array<std::string_view, 5> kOrientationNames = {
    "Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight", "AutoRotation"};

}  // namespace

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
float Screen::dpi() { return state().dpi; }
Rect Screen::safeArea() { return state().safeArea; }
int Screen::sleepTimeout() { return state().sleepTimeout; }
void Screen::setSleepTimeout(int value) { state().sleepTimeout = value; }
void Screen::setResolution(int width, int height, bool fullScreen) {
  State& s = state();
  // Sizes are clamped, 0 to 1 and 20000 to 16384, where the two-argument form sets no upper limit.
  s.width = std::clamp(width, 1, 16384);
  s.height = std::clamp(height, 1, 16384);
  s.fullScreen = fullScreen;
  s.safeArea = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
bool Screen::fullScreen() { return state().fullScreen; }

ScreenOrientation Screen::orientation() { return state().orientation; }
void Screen::setOrientation(ScreenOrientation o) { state().orientation = o; }

void Screen::setResolution(int width, int height) {
  State& s = state();
  if (width < 1 || height < 1) return;
  // Tested while the old size is still known. From 1334x750, an area of {0, 0, 1334, 750} follows
  // the new size; {40, 0, 1294, 750} stays as it is.
  const bool wholeScreen =
      s.safeArea == Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  s.width = width;
  s.height = height;
  if (wholeScreen) s.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::configure(const Settings& settings) {
  State& s = state();
  // Also puts back the default sleep timeout, which is not read from the settings below.
  s = State{};
  // The app's own keys win over the nested engine ones.
  s.width = static_cast<int>(settings.whole(
      settings.has(keys::kScreenWidth.name) ? keys::kScreenWidth : keys::kScreenWidthNested));
  s.height = static_cast<int>(settings.whole(
      settings.has(keys::kScreenHeight.name) ? keys::kScreenHeight : keys::kScreenHeightNested));
  s.dpi = static_cast<float>(settings.number(keys::kScreenDpi));
  s.fullScreen = settings.flag(keys::kScreenFullScreen);
  s.safeArea = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
  nlohmann::json area = settings.get(keys::kSafeArea.name);
  if (area.is_null()) area = settings.get(keys::kScreenSafeArea.name);
  // Anything but an array of four numbers leaves the whole screen set above.
  if (area.is_array() && area.size() == 4) {
    bool numeric = true;
    for (const auto& v : area) numeric = numeric && v.is_number();
    if (numeric)
      s.safeArea = {area[0].get<float>(), area[1].get<float>(), area[2].get<float>(),
                    area[3].get<float>()};
  }
  const std::string o = settings.text(keys::kScreenOrientation);
  // An unknown name matches nothing and leaves the default, LandscapeLeft.
  for (std::size_t i = 0; i < kOrientationNames.size(); ++i)
    if (kOrientationNames[i] == o) s.orientation = static_cast<ScreenOrientation>(i + 1);
}

}  // namespace engine
