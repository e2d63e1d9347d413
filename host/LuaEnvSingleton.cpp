/*
 * Keeps the process's script runtime in a function-local static that is filled on demand and
 * emptied by destroyEnv(), with one replaceable listener beside it.
 */
#include "host/LuaEnvSingleton.h"

namespace {
std::function<void()>& releaseListener() {
  static std::function<void()> fn;
  return fn;
}
}  // namespace

std::unique_ptr<script::Runtime>& LuaEnvSingleton::instance() {
  static std::unique_ptr<script::Runtime> rt;
  return rt;
}

script::Runtime& LuaEnvSingleton::Instance() {
  auto& rt = instance();
  if (!rt) rt = std::make_unique<script::Runtime>();
  return *rt;
}

script::Runtime* LuaEnvSingleton::current() { return instance().get(); }

void LuaEnvSingleton::destroyEnv() {
  // Runs even when no runtime exists; when one does, current() still returns it here.
  if (auto& fn = releaseListener()) fn();
  auto& rt = instance();
  if (!rt) return;
  rt->fullGc();
  rt.reset();
}

void LuaEnvSingleton::setReleaseListener(std::function<void()> listener) {
  releaseListener() = std::move(listener);
}
