/*
 * Publishes three engine enums that describe the device: its language, its network and its display
 * orientation. Languages are registered in a loop over their numbers, the other two by listing
 * their names.
 */
#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/SystemLanguage.h"
#include "script/Class.h"

namespace bind {

void publishSystemEnums(script::Runtime& rt) {
  script::Enum<engine::SystemLanguage> lang(rt, "Engine.SystemLanguage",
                                            "System languages, as the device reports them.");
  // Both ends count, giving 45 languages from 0 to 44. A language numbered 45 would stay unknown
  // to scripts until this bound is raised.
  for (int v = 0; v <= 44; ++v) {
    auto l = static_cast<engine::SystemLanguage>(v);
    // The name comes from the engine's own function, so scripts and host code spell a language the
    // same way.
    lang.value(engine::systemLanguageName(l), l);
  }
  // Tying names to enumerators rather than numbers keeps these entries right if the engine
  // renumbers them.
  script::Enum<engine::NetworkReachability>(rt, "Engine.NetworkReachability",
                                            "How the device reaches the network.")
      .value("NotReachable", engine::NetworkReachability::NotReachable, "No network.")
      .value("ReachableViaCarrierDataNetwork",
             engine::NetworkReachability::ReachableViaCarrierDataNetwork, "Mobile data.")
      .value("ReachableViaLocalAreaNetwork",
             engine::NetworkReachability::ReachableViaLocalAreaNetwork, "Wi-Fi or cable.");
  script::Enum<engine::ScreenOrientation>(rt, "Engine.ScreenOrientation",
                                          "Orientations of the display.")
      .value("Portrait", engine::ScreenOrientation::Portrait, "Upright.")
      .value("PortraitUpsideDown", engine::ScreenOrientation::PortraitUpsideDown, "Upside down.")
      .value("LandscapeLeft", engine::ScreenOrientation::LandscapeLeft, "Turned left.")
      .value("LandscapeRight", engine::ScreenOrientation::LandscapeRight, "Turned right.")
      .value("AutoRotation", engine::ScreenOrientation::AutoRotation,
             "Follows the device's sensor.");
}

}  // namespace bind
