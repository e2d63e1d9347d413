/*
 * Turns delivered packets and events into calls of the four callbacks, and can hold delivery back
 * until a given frame. ExpectReply raises a target for the running PacketsQueued total, and
 * AwaitReplies in a later frame waits for that total.
 */
#include "net/XSocketHandle.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Time.h"
#include "host/XDebug.h"
#include "net/Client.h"

namespace XSocket {

void XSocketHandle::setSocketCallBack(SocketCallback success, SocketCallback close,
                                      SocketCallback error) {
  onSuccess = std::move(success);
  onClose = std::move(close);
  onError = std::move(error);
}

void XSocketHandle::setSocketReceive(ReceiveCallbackDelegate callback) {
  onReceive = std::move(callback);
}

void XSocketHandle::Release() {
  onSuccess = {};
  onClose = {};
  onError = {};
  onReceive = {};
  ClearQueues();
}

void XSocketHandle::Deliver(Core::Net::DeliveryBudget& budget) {
  if (engine::Time::frameCount() < deliverFrom) return;
  SampleHandler::Deliver(budget);
}

// With 10 packets queued so far and no higher target, two sends in one frame give 12. The max
// keeps replies still owed from an earlier frame: a target of 11 also becomes 12 after one send.
void XSocketHandle::ExpectReply() {
  const long long frame = engine::Time::frameCount();
  // The first send of a frame counts from what has arrived so far; every send adds a reply.
  if (sentInFrame != frame) replyTarget = std::max(replyTarget, PacketsQueued());
  ++replyTarget;
  sentInFrame = frame;
}

bool XSocketHandle::AwaitReplies(std::chrono::steady_clock::time_point deadline) {
  if (sentInFrame < 0 || sentInFrame >= engine::Time::frameCount()) return true;
  // Cleared before the wait, so a peer that never answers costs one deadline, not one per frame.
  sentInFrame = -1;
  return WaitForPackets(replyTarget, deadline);
}

// The callback's bool result is not used.
void XSocketHandle::Process(const std::shared_ptr<Core::Net::Package>& packet) {
  if (onReceive && packet) onReceive(packet);
}

bool XSocketHandle::ProcessEvent(const std::shared_ptr<Core::Net::Client>& client,
                                 Core::Net::Event::Type type, std::int32_t) {
  // The id the client has now: a reconnect started from a callback shows its new id.
  const std::int32_t id = client ? client->SocketID() : 0;
  switch (type) {
    case Core::Net::Event::Type::ERROR:
      XDebug::LogError("socket错误 Event.Type.ERROR 抛给lua" + std::to_string(id));
      if (onError) onError(id);
      break;
    case Core::Net::Event::Type::CLOSE:
      XDebug::LogError("socket关闭 Event.Type.CLOSE 抛给lua" + std::to_string(id));
      if (onClose) onClose(id);
      break;
    case Core::Net::Event::Type::CONNECT:
      if (onSuccess) onSuccess(id);
      break;
    default:
      XDebug::LogWarning("ProcessEvent() failed.. reason: unknown event type");
      break;
  }
  return true;
}

}  // namespace XSocket
