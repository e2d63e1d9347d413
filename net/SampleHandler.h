#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>

#include "net/Event.h"
#include "net/HandoffLock.h"
#include "net/NModule.h"
#include "net/NetHandle.h"
#include "net/Package.h"
#include "net/ReceiveLimits.h"

namespace Core::Net {

// The standard handler: answers heartbeats on the network thread, queues every
// other packet and event under one process-wide lock, and delivers the queues
// on the main thread when Process is called (once per frame). The packet queue is
// bounded by its limits: when full, the client stops reading until a delivery has
// drained it to half.
class SampleHandler : public NetHandle {
 public:
  static constexpr std::uint32_t HEART_MESSAGE_REQUEST_ID = 0;
  static constexpr std::uint32_t HEART_MESSAGE_RESPONSE_ID = 0;

  virtual bool Init();

  // Any thread: queues the event.
  bool Event(const std::shared_ptr<Client>& client, Core::Net::Event::Type type,
             std::int32_t error) final;
  // Network thread: echoes a heartbeat through the client, queues anything else.
  int Packet(const std::shared_ptr<Client>& client, const std::shared_ptr<Package>& packet) final;

  // Main thread: every queued packet, oldest first, then every queued event.
  // Runs callbacks with no lock held.
  void Process() override;
  // Main thread: queued packets, oldest first, while the budget lasts; then, once no
  // packet is left waiting, every queued event. A failing callback leaves the packets
  // behind it queued for the next delivery.
  void Deliver(DeliveryBudget& budget) override;
  // Network thread: whether the packet queue has room; when not, remembers the client
  // to resume after the next delivery that drains it to half.
  bool Accepting(const std::shared_ptr<Client>& client) override;
  // Main thread: hands the packet to every module whose range holds its id.
  virtual void Process(const std::shared_ptr<Package>& packet);
  bool ProcessEvent(const std::shared_ptr<Client>& client, Core::Net::Event::Type type,
                    std::int32_t error) override;

  // Main thread. False for null and for a module already registered.
  bool AddModule(const std::shared_ptr<NModule>& module);

  // Set before the client connects.
  void SetReceiveLimits(const ReceiveLimits& value);
  ReceiveLimits Limits() const;
  // What waits for delivery: packets, their bytes (header plus inflated body), events.
  std::size_t QueuedPackets() const;
  std::size_t QueuedBytes() const;
  std::size_t QueuedEvents() const;
  // Drops everything queued, for a handler whose client is being released.
  void ClearQueues();

  // Packets queued for delivery since the handler was made (heartbeats are answered, not
  // queued, and do not count).
  std::uint64_t PacketsQueued() const;
  // Main thread: waits until `count` packets have been queued in all, or an event is queued,
  // or `deadline` passes. True unless the deadline ended the wait.
  bool WaitForPackets(std::uint64_t count, std::chrono::steady_clock::time_point deadline) const;

 private:
  // Held only to append to a queue or to swap one for an empty list; nothing
  // is taken while it is held.
  static HandoffLock syncLock;
  // Signalled after a packet or event is queued while someone waits (WaitForPackets).
  static std::condition_variable_any queued;
  static std::atomic<int> waiters;

  std::list<std::shared_ptr<Package>> receive;
  std::list<std::shared_ptr<NModule>> moduleList;
  std::list<Core::Net::Event> state_event;
  ReceiveLimits limits;
  // Written under syncLock; read without it by the network thread's room check, which takes
  // the lock only when the queue looks full.
  std::atomic<std::size_t> receiveBytes{0};
  std::atomic<std::size_t> receiveCount{0};
  std::atomic<std::size_t> roomBytes{ReceiveLimits{}.queueBytes};
  std::atomic<std::size_t> roomPackets{ReceiveLimits{}.queuePackets};
  std::uint64_t queuedTotal = 0;
  // The client that stopped reading because the queue was full.
  std::weak_ptr<Client> paused;
  // Set under syncLock when a queue gains an item, so an idle delivery takes no
  // lock and never contends with the network threads.
  std::atomic<bool> hasReceive{false};
  std::atomic<bool> hasEvent{false};
};

}  // namespace Core::Net
