#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/Client.h"
#include "net/XSocketHandle.h"
#include "script/Bytes.h"
#include "script/FunctionRef.h"

namespace XSocket {

// One script socket: a client with an XSocketHandle, callbacks registered by the script,
// messages sent by id and body. Every operation does nothing once closeSocket has run.
//
// In deterministic runs a connect's outcome (on_connection or on_error) reaches the script
// `engine.peerWorkFrames` frames after asyc_connection, the frame waiting for it up to
// kConnectWaitMs; and a frame after one in which the script sent waits, up to
// `socket.replyWaitMs`, for a reply to each packet sent (see XSocketManager).
class XSocketWaper {
 public:
  static constexpr int kConnectWaitMs = 5000;

  // A socket object with an unconnected client, not yet known to XSocketManager.
  static std::shared_ptr<XSocketWaper> createXSocket();
  // A collected object leaves its client to the manager, which lets it go once closed.
  ~XSocketWaper();

  // Each callback takes the socket id; nil leaves that one uncalled.
  void set_listener(script::FunctionRef on_connection, script::FunctionRef on_close,
                    script::FunctionRef on_error);
  // Called with (message id, error id, body bytes) for every received packet.
  void set_on_receive(script::FunctionRef callback);
  // Starts connecting, takes the new socket id and registers the client with the manager.
  void asyc_connection(const std::string& address, int port);
  // Closes the connection and drops the client for good; the manager lets it go once the
  // CLOSE event has been delivered.
  void closeSocket();
  // A message with error id 0; nil sends an empty body.
  void send(std::uint32_t messageId, const std::optional<script::Bytes>& body);

  // The receive routine the handler calls for each delivered packet.
  bool OnReceive(const std::shared_ptr<Core::Net::Package>& packet) const;

  const std::shared_ptr<Core::Net::Client>& client() const { return c; }

  // The id of the latest connection attempt; scripts may read and write it.
  std::int32_t socketID = 0;

 private:
  static bool Deliver(const script::FunctionRef& callback,
                      const std::shared_ptr<Core::Net::Package>& packet);

  std::shared_ptr<Core::Net::Client> c;
  std::shared_ptr<XSocketHandle> handle;
  script::FunctionRef on_receive;
};

}  // namespace XSocket
