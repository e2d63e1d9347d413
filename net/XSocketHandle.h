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

  // Deterministic runs, main thread. Nothing is delivered before frame `frame` (a connect's
  // outcome is handed over then).
  void HoldUntil(long long frame) { deliverFrom = frame; }
  void Deliver(Core::Net::DeliveryBudget& budget) override;
  // A script sent a packet in this frame: the next frame waits for one more packet from the
  // peer (its reply) before it delivers.
  void ExpectReply();
  // At the start of a frame's delivery: waits, until `deadline` at most, for the replies to
  // what was sent in earlier frames. False when the deadline ended the wait.
  bool AwaitReplies(std::chrono::steady_clock::time_point deadline);

 private:
  bool ownerGone = false;
  long long deliverFrom = 0;
  // The packets queued in all by the time the awaited replies are in, and the frame of the
  // sends they answer (-1: none awaited).
  std::uint64_t replyTarget = 0;
  long long sentInFrame = -1;
};

}  // namespace XSocket
