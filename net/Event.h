#pragma once

#include <cstdint>
#include <memory>

namespace Core::Net {

class Client;

// One connection event waiting for main-thread delivery.
class Event {
 public:
  enum class Type : std::uint32_t { CONNECT = 1, CLOSE = 2, ERROR = 4 };

  Event() = default;
  Event(Type type, const std::shared_ptr<Client>& client, std::int32_t error);

  Type ST() const { return state_type; }
  void SetST(Type type) { state_type = type; }
  // Empty once the client is gone.
  std::shared_ptr<Client> CT() const { return client.lock(); }
  void SetCT(const std::shared_ptr<Client>& value) { client = value; }
  std::int32_t ER() const { return er; }
  void SetER(std::int32_t value) { er = value; }

 private:
  Type state_type = Type::CONNECT;
  // Weak: events wait in the handler that the client itself holds.
  std::weak_ptr<Client> client;
  std::int32_t er = 0;
};

}  // namespace Core::Net
