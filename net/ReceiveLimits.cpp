/*
 * Builds a ReceiveLimits from the "socket" settings object, starting from the struct's own
 * defaults and overwriting one member per valid key. Bad input is logged and leaves the default in
 * place. Compile-time checks tie the fallbacks declared with the setting keys to the struct's
 * defaults, so changing one side alone stops the build.
 */
#include "net/ReceiveLimits.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "net/NetSettingKeys.h"

namespace Core::Net {

namespace {

// `out` is written only on success, so the caller's default survives a missing key. The conversion
// relies on key.fits: get throws on a string, and a negative number would wrap to a huge size_t.
void readCount(const nlohmann::json& socket, const engine::SettingKey& key, std::size_t& out) {
  const std::string member(key.member());
  const auto it = socket.find(member);
  if (it == socket.end()) return;
  if (!it->is_null() && key.fits(*it)) {
    out = static_cast<std::size_t>(it->get<std::int64_t>());
    return;
  }
  engine::Log::warning("socket: setting " + member + " is not a positive whole number, ignored");
}

}  // namespace

// The declared defaults are the limits' own.
static_assert(keys::kQueueBytes.fallback == static_cast<double>(ReceiveLimits{}.queueBytes));
static_assert(keys::kQueuePackets.fallback == static_cast<double>(ReceiveLimits{}.queuePackets));
static_assert(keys::kFrameBytes.fallback == static_cast<double>(ReceiveLimits{}.frameBytes));
static_assert(keys::kFramePackets.fallback == static_cast<double>(ReceiveLimits{}.framePackets));
static_assert(keys::kMaxInflatedBytes.fallback ==
              static_cast<double>(ReceiveLimits{}.maxInflatedBytes));

ReceiveLimits ReceiveLimits::fromSettings(const engine::Settings& settings) {
  ReceiveLimits limits;
  const nlohmann::json socket = settings.get("socket");
  if (socket.is_null()) return limits;
  if (!socket.is_object()) {
    engine::Log::warning("socket: settings are not an object, defaults used");
    return limits;
  }
  readCount(socket, keys::kQueueBytes, limits.queueBytes);
  readCount(socket, keys::kQueuePackets, limits.queuePackets);
  readCount(socket, keys::kFrameBytes, limits.frameBytes);
  readCount(socket, keys::kFramePackets, limits.framePackets);
  readCount(socket, keys::kMaxInflatedBytes, limits.maxInflatedBytes);
  return limits;
}

}  // namespace Core::Net
