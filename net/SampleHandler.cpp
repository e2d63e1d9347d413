/*
 * Queues packets and events under one lock and hands them on from the main thread. Packet and
 * Event append; Deliver moves what the budget allows into a local list, releases the lock and then
 * runs Process and ProcessEvent. The byte and packet counters tell Accepting whether the client
 * may go on reading; a refused client is kept in `paused` until Deliver has brought the queue down
 * to half. The counters and flags change only under syncLock, and being atomic they can be checked
 * without it.
 */
#include "net/SampleHandler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "host/XDebug.h"
#include "net/Client.h"

namespace Core::Net {

HandoffLock SampleHandler::syncLock;
std::condition_variable_any SampleHandler::queued;
std::atomic<int> SampleHandler::waiters{0};

namespace {

// A null packet counts as 0, and so does a negative AllSize, which the cast would otherwise turn
// into a huge size.
std::size_t QueuedSize(const std::shared_ptr<Package>& p) {
  return p ? static_cast<std::size_t>(std::max(p->AllSize(), 0)) : 0;
}

}  // namespace

bool SampleHandler::Init() { return true; }

bool SampleHandler::Event(const std::shared_ptr<Client>& client, Core::Net::Event::Type type,
                          std::int32_t error) {
  Core::Net::Event record(type, client, error);
  {
    std::lock_guard lock(syncLock);
    state_event.push_back(std::move(record));
    hasEvent.store(true, std::memory_order_release);
  }
  // The condition variable is shared by all handlers, so everyone is woken: notify_one could pick
  // a waiter whose predicate looks at another handler's queue.
  if (waiters.load() > 0) queued.notify_all();
  return true;
}

int SampleHandler::Packet(const std::shared_ptr<Client>& client,
                          const std::shared_ptr<Package>& packet) {
  if (!packet) return 0;
  // The received package itself is sent back, and it never reaches the queue, its counters or
  // queuedTotal.
  if (packet->MessageID() == HEART_MESSAGE_REQUEST_ID) {
    packet->SetMessageID(HEART_MESSAGE_RESPONSE_ID);
    const std::size_t length = packet->Data() ? packet->Data()->size() : 0;
    XDebug::LogWarning("[SampleHandler Packet] heart_message " + std::to_string(length));
    if (client) client->Send(packet);
    return packet->AllSize();
  }
  packet->SetC(client);
  // Deliver measures the packet again when it takes it out, so its size must not change while
  // queued, or receiveBytes would drift.
  const std::size_t size = QueuedSize(packet);
  {
    std::lock_guard lock(syncLock);
    receive.push_back(packet);
    // A separate load and store lose no update here because every writer of the counters holds
    // syncLock.
    receiveBytes.store(receiveBytes.load(std::memory_order_relaxed) + size,
                       std::memory_order_relaxed);
    receiveCount.store(receiveCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    ++queuedTotal;
    hasReceive.store(true, std::memory_order_release);
  }
  if (waiters.load() > 0) queued.notify_all();
  return packet->AllSize();
}

// The limits are compared before the next packet is added, so that packet may cross them: with the
// default 8388608 bytes, a queue holding 8388607 still has room, whatever the size of what
// follows.
bool SampleHandler::Accepting(const std::shared_ptr<Client>& client) {
  // An empty queue always takes one more, whatever the limits say.
  const auto room = [this] {
    const std::size_t count = receiveCount.load(std::memory_order_relaxed);
    return count == 0 || (receiveBytes.load(std::memory_order_relaxed) <
                              roomBytes.load(std::memory_order_relaxed) &&
                          count < roomPackets.load(std::memory_order_relaxed));
  };
  // Only this thread adds to the queue, so room seen here cannot vanish before the packet is
  // queued; a full queue is checked again under the lock, where a delivery that drains it
  // either has run (room) or will see `paused` and resume the client.
  if (room()) return true;
  std::lock_guard lock(syncLock);
  if (room()) return true;
  paused = client;
  return false;
}

void SampleHandler::Process() {
  DeliveryBudget all = DeliveryBudget::unlimited();
  Deliver(all);
}

void SampleHandler::Deliver(DeliveryBudget& budget) {
  std::list<std::shared_ptr<Package>> packets;
  bool drained = true;
  std::shared_ptr<Client> resume;
  bool swapped = false;
  if (hasReceive.load(std::memory_order_acquire)) {
    std::lock_guard lock(syncLock);
    const std::size_t queuedCount = receiveCount.load(std::memory_order_relaxed);
    const std::size_t queuedBytes = receiveBytes.load(std::memory_order_relaxed);
    std::size_t taken = 0, bytes = 0;
    swapped = budget.packets >= static_cast<std::int64_t>(queuedCount) &&
              budget.bytes > static_cast<std::int64_t>(queuedBytes);
    if (swapped) {
      // The budget covers the whole queue: one swap, and the budget is charged after the
      // lock is released.
      packets.swap(receive);
      taken = queuedCount;
      bytes = queuedBytes;
    } else {
      // Takes packets from the front until the budget has nothing left; the splice then moves the
      // nodes without copying, and the remainder keeps its order.
      auto end = receive.begin();
      while (end != receive.end() && budget.left()) {
        const std::size_t size = QueuedSize(*end);
        budget.take(size);
        bytes += size;
        ++taken;
        ++end;
      }
      packets.splice(packets.begin(), receive, receive.begin(), end);
    }
    receiveBytes.store(queuedBytes - bytes, std::memory_order_relaxed);
    receiveCount.store(queuedCount - taken, std::memory_order_relaxed);
    drained = receive.empty();
    hasReceive.store(!drained, std::memory_order_relaxed);
    // Resuming at half, not at the first free slot, keeps a fast peer from waking the
    // client for every packet delivered.
    if (queuedBytes - bytes <= limits.queueBytes / 2 &&
        queuedCount - taken <= limits.queuePackets / 2) {
      // Both counts must be at half or below: with the defaults, 3 MiB in 2049 packets keeps the
      // client paused, since 2049 is over 2048. lock() gives null if no client was paused or it is
      // gone.
      resume = paused.lock();
      paused.reset();
    }
  }
  if (swapped)
    for (const auto& p : packets) budget.take(QueuedSize(p));
  if (resume) resume->ResumeReceive();
  for (auto it = packets.begin(); it != packets.end(); ++it) {
    try {
      Process(*it);
    } catch (...) {
      // What was taken but not yet handed over goes back to the front, in order.
      std::list<std::shared_ptr<Package>> rest;
      // The packet whose callback threw counts as delivered and is not queued again. If A, B and C
      // were taken and B throws, only C goes back, ahead of any D that arrived meanwhile. The
      // counters grow by C's share, since they were reduced when it was taken.
      rest.splice(rest.begin(), packets, std::next(it), packets.end());
      std::size_t bytes = 0;
      for (const auto& p : rest) bytes += QueuedSize(p);
      std::lock_guard lock(syncLock);
      receiveBytes.store(receiveBytes.load(std::memory_order_relaxed) + bytes,
                         std::memory_order_relaxed);
      receiveCount.store(receiveCount.load(std::memory_order_relaxed) + rest.size(),
                         std::memory_order_relaxed);
      receive.splice(receive.begin(), rest);
      hasReceive.store(!receive.empty(), std::memory_order_relaxed);
      throw;
    }
  }
  if (!drained) return;  // events wait behind the packets still queued
  std::list<Core::Net::Event> events;
  if (hasEvent.load(std::memory_order_acquire)) {
    std::lock_guard lock(syncLock);
    events.swap(state_event);
    hasEvent.store(false, std::memory_order_relaxed);
  }
  for (const auto& e : events) ProcessEvent(e.CT(), e.ST(), e.ER());
}

// Ranges include both ends, and overlapping modules each get the packet, in the order they were
// added. A null packet is treated as id 0 with no client.
void SampleHandler::Process(const std::shared_ptr<Package>& packet) {
  const std::uint32_t id = packet ? packet->MessageID() : 0;
  const auto client = packet ? packet->C() : nullptr;
  for (const auto& m : moduleList) {
    if (m->Startid() <= id && id <= m->Endid()) m->Dispatch(client, packet);
  }
}

bool SampleHandler::ProcessEvent(const std::shared_ptr<Client>&, Core::Net::Event::Type,
                                 std::int32_t) {
  return true;
}

bool SampleHandler::AddModule(const std::shared_ptr<NModule>& module) {
  if (!module) return false;
  if (std::find(moduleList.begin(), moduleList.end(), module) != moduleList.end()) return false;
  moduleList.push_back(module);
  return true;
}

// The limits are stored twice: `limits` is read under the lock, while the two atomics serve the
// lock-free check in Accepting.
void SampleHandler::SetReceiveLimits(const ReceiveLimits& value) {
  std::lock_guard lock(syncLock);
  limits = value;
  roomBytes.store(value.queueBytes, std::memory_order_relaxed);
  roomPackets.store(value.queuePackets, std::memory_order_relaxed);
}

ReceiveLimits SampleHandler::Limits() const {
  std::lock_guard lock(syncLock);
  return limits;
}

std::size_t SampleHandler::QueuedPackets() const {
  std::lock_guard lock(syncLock);
  return receiveCount.load(std::memory_order_relaxed);
}

std::size_t SampleHandler::QueuedBytes() const {
  std::lock_guard lock(syncLock);
  return receiveBytes.load(std::memory_order_relaxed);
}

std::size_t SampleHandler::QueuedEvents() const {
  std::lock_guard lock(syncLock);
  return state_event.size();
}

std::uint64_t SampleHandler::PacketsQueued() const {
  std::lock_guard lock(syncLock);
  return queuedTotal;
}

// `count` is a running total, not a number of further packets: with 10 queued so far, 12 waits for
// two more and 10 returns at once. The wait releases syncLock, so other threads can queue
// meanwhile.
bool SampleHandler::WaitForPackets(std::uint64_t count,
                                   std::chrono::steady_clock::time_point deadline) const {
  std::unique_lock lock(syncLock);
  // Counted under the lock, so a queueing thread that saw no waiter had queued before the
  // predicate is first checked.
  waiters.fetch_add(1);
  const bool got = queued.wait_until(lock, deadline,
                                     [&] { return queuedTotal >= count || !state_event.empty(); });
  waiters.fetch_sub(1);
  return got;
}

// The lists are swapped into locals that outlive the inner block, so packets are released after
// the lock is. queuedTotal stays, as it counts over the handler's whole life.
void SampleHandler::ClearQueues() {
  std::list<std::shared_ptr<Package>> packets;
  std::list<Core::Net::Event> events;
  {
    std::lock_guard lock(syncLock);
    packets.swap(receive);
    events.swap(state_event);
    receiveBytes.store(0, std::memory_order_relaxed);
    receiveCount.store(0, std::memory_order_relaxed);
    hasReceive.store(false, std::memory_order_relaxed);
    hasEvent.store(false, std::memory_order_relaxed);
    paused.reset();
  }
}

}  // namespace Core::Net
