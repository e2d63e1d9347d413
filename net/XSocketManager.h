#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "host/PersistentSingleton.h"
#include "net/Client.h"

namespace XSocket {

// Keeps the script sockets' clients by socket id and delivers their queues once per frame
// on the main thread. Not locked: everything here runs on the main thread.
class XSocketManager : public Core::PersistentSingleton<XSocketManager> {
 public:
  static constexpr std::string_view kTypeName = "XSocketManager";
  using ClientMap = std::map<std::int32_t, std::shared_ptr<Core::Net::Client>>;

  // Registered clients join c_map at the end of the next updateProcess.
  void addClient(const std::shared_ptr<Core::Net::Client>& client);
  void deleteClient(const std::shared_ptr<Core::Net::Client>& client);

  // Delivers every client of c_map (packets, then events), then applies the pending
  // additions and removals.
  void updateProcess();

  // Forgets every client without closing or telling them.
  void clearInfo() override;

  const ClientMap& clients() const { return c_map; }
  const ClientMap& pendingAdds() const { return tmp_add_map; }
  const ClientMap& pendingRemovals() const { return tmp_remove_map; }

 private:
  ClientMap c_map;
  ClientMap tmp_add_map;
  ClientMap tmp_remove_map;
  // The clients walked this frame: callbacks may reset the maps while they run.
  std::vector<std::shared_ptr<Core::Net::Client>> walking;
};

}  // namespace XSocket
