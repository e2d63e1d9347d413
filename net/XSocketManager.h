#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "host/PersistentSingleton.h"
#include "net/Client.h"
#include "net/ReceiveLimits.h"

namespace XSocket {

// Keeps the script sockets' clients by socket id and delivers their queues once per frame
// on the main thread. Not locked: everything here runs on the main thread.
//
// One frame delivers at most the frame budget of the limits (packets and bytes, over all
// clients); a frame that runs out starts the next one at the client it stopped in. A client
// whose script object is spent (closeSocket) or collected is let go once it is idle and
// everything it queued has been delivered, and a reconnected client keeps only the entry of
// its latest socket id, so a reconnecting game holds no more than its live sockets.
//
// In deterministic runs a client joins c_map at once unless a delivery is walking it, and a
// delivery first waits, up to `socket.replyWaitMs` (setting) in all, for the replies to what the
// scripts sent in earlier frames (see XSocketHandle::ExpectReply).
class XSocketManager : public Core::PersistentSingleton<XSocketManager> {
 public:
  static constexpr std::string_view kTypeName = "XSocketManager";
  static constexpr double kDefaultReplyWaitMs = 200;
  using ClientMap = std::map<std::int32_t, std::shared_ptr<Core::Net::Client>>;

  // Registered clients join c_map at the end of the next updateProcess.
  void addClient(const std::shared_ptr<Core::Net::Client>& client);
  void deleteClient(const std::shared_ptr<Core::Net::Client>& client);

  // Delivers the clients of c_map (packets, then events) within the frame budget, then
  // applies the pending additions and removals and lets released clients go.
  void updateProcess();

  // Forgets every client without closing or telling them.
  void clearInfo() override;

  const ClientMap& clients() const { return c_map; }
  const ClientMap& pendingAdds() const { return tmp_add_map; }
  const ClientMap& pendingRemovals() const { return tmp_remove_map; }

 private:
  // Drops entries of old socket ids and the clients that nobody will use again.
  void sweep();
  // Deterministic runs: waits for the replies the sockets' handles expect.
  void awaitReplies();

  ClientMap c_map;
  ClientMap tmp_add_map;
  ClientMap tmp_remove_map;
  // Taken from the latest client added; every socket reads the same settings.
  Core::Net::ReceiveLimits limits;
  // Where the next frame's delivery starts: the client the last one ran out of budget in.
  std::int32_t startAt = 0;
  bool resumeAtStart = false;
  bool delivering = false;
  // The clients walked this frame: callbacks may reset the maps while they run.
  std::vector<std::pair<std::int32_t, std::shared_ptr<Core::Net::Client>>> walking;
};

}  // namespace XSocket
