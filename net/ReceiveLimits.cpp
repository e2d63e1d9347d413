/*
 * Reads the receive limits from the "socket" settings object, starting from the defaults and
 * overwriting each one only with a usable value. Bad settings are logged and never stop a socket
 * from being created.
 */
#include "net/ReceiveLimits.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"

namespace Core::Net {

namespace {

void readCount(const nlohmann::json& socket, const char* key, std::size_t& out) {
  const auto it = socket.find(key);
  if (it == socket.end()) return;
  // A float fails the integer test, and zero or a negative number fails the comparison, so the
  // later cast to an unsigned size cannot wrap. A key present with a null value is warned about,
  // unlike a missing one.
  if (it->is_number_integer() && it->get<std::int64_t>() > 0) {
    out = static_cast<std::size_t>(it->get<std::int64_t>());
    return;
  }
  engine::Log::warning(std::string("socket: setting ") + key +
                       " is not a positive whole number, ignored");
}

}  // namespace

ReceiveLimits ReceiveLimits::fromSettings(const engine::Settings& settings) {
  ReceiveLimits limits;
  const nlohmann::json socket = settings.get("socket");
  if (socket.is_null()) return limits;
  if (!socket.is_object()) {
    engine::Log::warning("socket: settings are not an object, defaults used");
    return limits;
  }
  readCount(socket, "queueBytes", limits.queueBytes);
  readCount(socket, "queuePackets", limits.queuePackets);
  readCount(socket, "frameBytes", limits.frameBytes);
  readCount(socket, "framePackets", limits.framePackets);
  readCount(socket, "maxInflatedBytes", limits.maxInflatedBytes);
  return limits;
}

}  // namespace Core::Net
