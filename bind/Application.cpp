/*
 * Gives scripts the class Engine.Application, whose members all forward to static calls on
 * engine::Application. Nothing is cached here, so each read asks the engine again. Only the frame
 * rate can be written, and Quit checks its code before handing it on.
 */
#include "engine/Application.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "script/Class.h"

namespace bind {

namespace {
// An empty tag that gives the script class a C++ type of its own; no member published here takes
// an instance.
struct ApplicationFacade {};
}  // namespace

void publishApplication(script::Runtime& rt) {
  using engine::Application;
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
      .function("Quit",
                [](std::optional<int> code) {
                  if (!code) return Application::quit();
                  // Checked before the quit call, so a refused code throws and requests nothing:
                  // 255 passes, 256 throws. POSIX systems keep only the low 8 bits of an exit
                  // status, where 256 would read as 0, a success.
                  if (*code < 0 || *code > 255)
                    throw std::invalid_argument("Quit: an exit code is 0 to 255, not " +
                                                std::to_string(*code));
                  Application::quit(*code, "a script quit with exit code " + std::to_string(*code));
                },
                {"Stops the main loop after this frame; with a code (0 to 255), the process exits "
                 "with it.",
                 {"code"}});
}

}  // namespace bind
