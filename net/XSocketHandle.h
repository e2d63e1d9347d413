#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "net/SampleHandler.h"

namespace XSocket {

// The handler of a script socket: delivered packets and events become calls of the
// script's callbacks (main thread, inside XSocketManager::updateProcess).
class XSocketHandle : public Core::Net::SampleHandler {
 public:
  using SocketCallback = std::function<void(std::int32_t socketId)>;
  using ReceiveCallbackDelegate = std::function<bool(const std::shared_ptr<Core::Net::Package>&)>;

  SocketCallback onSuccess;
  SocketCallback onClose;
  SocketCallback onError;
  ReceiveCallbackDelegate onReceive;

  void setSocketCallBack(SocketCallback success, SocketCallback close, SocketCallback error);
  void setSocketReceive(ReceiveCallbackDelegate callback);

  using Core::Net::SampleHandler::Process;
  // Every packet goes to onReceive; message modules are not consulted.
  void Process(const std::shared_ptr<Core::Net::Package>& packet) override;
  bool ProcessEvent(const std::shared_ptr<Core::Net::Client>& client, Core::Net::Event::Type type,
                    std::int32_t error) override;

  // Main thread. The script object is spent or collected: once the client is idle and its
  // queues are delivered, the manager may let it go.
  void OwnerGone() { ownerGone = true; }
  bool IsOwnerGone() const { return ownerGone; }
  // Drops the callbacks and whatever is still queued, so that nothing here keeps script
  // functions (and the objects they hold) alive.
  void Release();

 private:
  bool ownerGone = false;
};

}  // namespace XSocket
