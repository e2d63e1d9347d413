/*
 * Holds the process-wide SDK pointer behind one mutex and turns token and profile records into
 * JSON text. Readers get their own shared_ptr copy, so an SDK already in use outlives its
 * replacement.
 */
#include "platform/login/TapSdk.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

namespace platform::login {

namespace {

std::mutex& slotMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<TapSdk>& slot() {
  static std::shared_ptr<TapSdk> s;
  return s;
}

}  // namespace

std::string AccessToken::toJson() const {
  return nlohmann::json{{"kid", kid},
                        {"access_token", access_token},
                        {"token_type", token_type},
                        {"mac_key", mac_key},
                        {"mac_algorithm", mac_algorithm}}
      .dump();
}

std::string Profile::toJson() const {
  return nlohmann::json{
      {"name", name}, {"avatar", avatar}, {"openid", openid}, {"unionid", unionid}}
      .dump();
}

std::shared_ptr<TapSdk> TapSdk::current() {
  std::lock_guard lock(slotMutex());
  return slot();
}

std::shared_ptr<TapSdk> TapSdk::setCurrent(std::shared_ptr<TapSdk> sdk) {
  std::lock_guard lock(slotMutex());
  // Returns the SDK that was installed before, or null if there was none, so a caller can put it
  // back later.
  return std::exchange(slot(), std::move(sdk));
}

}  // namespace platform::login
