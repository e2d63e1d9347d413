#pragma once

#include <string>

// The host's own scenes: build index 1 is the update scene with the boot component. An app
// may ship its own copy as a file; these built-in copies are used when it does not.
class DefaultScenes {
 public:
  static const std::string& updateScene();
  // Registers the host's components with the engine and the built-in scene copies.
  static void registerAll();
};
