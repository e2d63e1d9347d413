#pragma once

#include <string>

// The host's own scenes: build index 0 is the launcher, which moves on to index 1, the update
// scene with the boot component and the consent panel. An app may ship its own copy as a
// file; these built-in copies are used when it does not.
class DefaultScenes {
 public:
  static const std::string& launcherScene();
  static const std::string& updateScene();
  // Registers the host's components with the engine and the built-in scene copies.
  static void registerAll();
};
