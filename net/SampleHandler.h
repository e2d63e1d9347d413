#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

#include "net/Event.h"
#include "net/NModule.h"
#include "net/NetHandle.h"
#include "net/Package.h"

namespace Core::Net {

// The standard handler: answers heartbeats on the network thread, queues every
// other packet and event under one process-wide lock, and delivers the queues
// on the main thread when Process is called (once per frame).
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
  // Main thread: hands the packet to every module whose range holds its id.
  virtual void Process(const std::shared_ptr<Package>& packet);
  bool ProcessEvent(const std::shared_ptr<Client>& client, Core::Net::Event::Type type,
                    std::int32_t error) override;

  // Main thread. False for null and for a module already registered.
  bool AddModule(const std::shared_ptr<NModule>& module);

 private:
  // Held only to append to a queue or to swap one for an empty list; nothing
  // is taken while it is held.
  static std::mutex syncLock;

  std::list<std::shared_ptr<Package>> receive;
  std::list<std::shared_ptr<NModule>> moduleList;
  std::list<Core::Net::Event> state_event;
  // Set under syncLock when a queue gains an item, so an idle delivery takes no
  // lock and never contends with the network threads.
  std::atomic<bool> hasReceive{false};
  std::atomic<bool> hasEvent{false};
};

}  // namespace Core::Net
