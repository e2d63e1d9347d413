#pragma once

#include <functional>
#include <memory>

#include "script/Runtime.h"

// The one script runtime of the process.
class LuaEnvSingleton {
 public:
  // The runtime; creates a fresh one when there is none.
  static script::Runtime& Instance();
  // The runtime if one exists; never creates.
  static script::Runtime* current();
  // Tells the holders of the runtime it is going away, runs a full collection and releases it,
  // so that the next Instance() creates a fresh one.
  static void destroyEnv();

  // Called at the start of destroyEnv(), before the runtime is released (CsMain drops its
  // handles here). One listener per owner.
  static void setReleaseListener(std::function<void()> listener);

 private:
  static std::unique_ptr<script::Runtime>& instance();
};
