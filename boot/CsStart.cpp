#include "boot/CsStart.h"

#include <chrono>

#include "boot/CsMain.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "host/AppConst.h"

std::int64_t CsStart::nowTicks() {
  constexpr std::int64_t kTicksTo1970 = 621355968000000000;  // 0001-01-01 to 1970-01-01
  auto since1970 = std::chrono::system_clock::now().time_since_epoch();
  return kTicksTo1970 +
         std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count() / 100;
}

void CsStart::start() {
  AppConst::launchTime = nowTicks();
  auto screen = updateGO.lock();
  if (screen) screen->setActive(false);
  // A screen whose update component did not load could never finish the update: boot without
  // it. (Its rectangles, canvas and graphics alone only draw it.)
  if (screen && !screen->getComponent(kUpdateComponent)) {
    engine::Log::warning("the update screen has no components; entering the game at once");
    screen.reset();
  }
  if (auto canvas = startCanvas.lock()) engine::dontDestroyOnLoad(*canvas);
  CsMain::Instance()->startGame(skipUpdateScreen ? nullptr : screen);
}

void CsStart::registerType() {
  engine::ComponentRegistry::instance()
      .add<CsStart>()
      .field("startCanvas", &CsStart::startCanvas)
      .field("updateGO", &CsStart::updateGO)
      .field("privacyMgr", &CsStart::privacyMgr);
}
