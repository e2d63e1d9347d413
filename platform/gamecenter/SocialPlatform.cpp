/*
 * Holds the process-wide platform pointer behind one mutex. current() returns a shared copy, so a
 * platform stays alive for its holder after setCurrent() swaps it out and returns the previous
 * one; until the first set it is null.
 */
#include "platform/gamecenter/SocialPlatform.h"

#include <mutex>
#include <utility>

namespace platform::gamecenter {

namespace {

std::mutex& slotMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<SocialPlatform>& slot() {
  static std::shared_ptr<SocialPlatform> s;
  return s;
}

}  // namespace

std::shared_ptr<SocialPlatform> SocialPlatform::current() {
  std::lock_guard lock(slotMutex());
  return slot();
}

std::shared_ptr<SocialPlatform> SocialPlatform::setCurrent(
    std::shared_ptr<SocialPlatform> platform) {
  std::lock_guard lock(slotMutex());
  return std::exchange(slot(), std::move(platform));
}

}  // namespace platform::gamecenter
