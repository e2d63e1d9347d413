/*
 * Publishes application and device facts to scripts as static members of Engine.Application. Each
 * entry is a small lambda that forwards to a static function of engine::Application, so a value is
 * fetched when the lambda runs and not when the class is published. Nothing is stored here.
 */
#include "engine/Application.h"

#include "script/Class.h"

namespace bind {

namespace {
// An empty type that gives script::Class something to register, since the published entries are
// all static and need no instance.
struct ApplicationFacade {};
}  // namespace

void publishApplication(script::Runtime& rt) {
  using engine::Application;
  // targetFrameRate is the one property given a setter; the others are registered with a getter
  // alone.
  script::Class<ApplicationFacade>(rt, "Engine.Application", "Application and device facts.")
      .staticProperty(
          "persistentDataPath", [] { return Application::persistentDataPath(); },
          "The writable directory.")
      .staticProperty(
          "streamingAssetsPath", [] { return Application::streamingAssetsPath(); },
          "The packaged, read-only files.")
      .staticProperty(
          "version", [] { return Application::version(); }, "The application's version.")
      .staticProperty(
          "platform", [] { return Application::platform(); }, "The platform's name.")
      .staticProperty(
          "systemLanguage", [] { return Application::systemLanguage(); }, "The device's language.")
      .staticProperty(
          "internetReachability", [] { return Application::internetReachability(); },
          "How the device reaches the network now.")
      .staticProperty(
          "isFocused", [] { return Application::isFocused(); }, "The application has focus.")
      .staticProperty(
          "targetFrameRate", [] { return Application::targetFrameRate(); },
          [](int fps) { Application::setTargetFrameRate(fps); }, "Frames per second aimed at.")
      .function(
          "Quit", [] { Application::quit(); }, "Stops the main loop after this frame.");
}

}  // namespace bind
