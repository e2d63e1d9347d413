#include "net/SampleHandler.h"

#include <algorithm>
#include <string>

#include "host/XDebug.h"
#include "net/Client.h"

namespace Core::Net {

std::mutex SampleHandler::syncLock;

bool SampleHandler::Init() { return true; }

bool SampleHandler::Event(const std::shared_ptr<Client>& client, Core::Net::Event::Type type,
                          std::int32_t error) {
  Core::Net::Event record(type, client, error);
  std::lock_guard lock(syncLock);
  state_event.push_back(std::move(record));
  hasEvent.store(true, std::memory_order_release);
  return true;
}

int SampleHandler::Packet(const std::shared_ptr<Client>& client,
                          const std::shared_ptr<Package>& packet) {
  if (!packet) return 0;
  if (packet->MessageID() == HEART_MESSAGE_REQUEST_ID) {
    packet->SetMessageID(HEART_MESSAGE_RESPONSE_ID);
    const std::size_t length = packet->Data() ? packet->Data()->size() : 0;
    XDebug::LogWarning("[SampleHandler Packet] heart_message " + std::to_string(length));
    if (client) client->Send(packet);
    return packet->AllSize();
  }
  packet->SetC(client);
  {
    std::lock_guard lock(syncLock);
    receive.push_back(packet);
    hasReceive.store(true, std::memory_order_release);
  }
  return packet->AllSize();
}

void SampleHandler::Process() {
  std::list<std::shared_ptr<Package>> packets;
  if (hasReceive.load(std::memory_order_acquire)) {
    std::lock_guard lock(syncLock);
    packets.swap(receive);
    hasReceive.store(false, std::memory_order_relaxed);
  }
  for (const auto& p : packets) Process(p);
  std::list<Core::Net::Event> events;
  if (hasEvent.load(std::memory_order_acquire)) {
    std::lock_guard lock(syncLock);
    events.swap(state_event);
    hasEvent.store(false, std::memory_order_relaxed);
  }
  for (const auto& e : events) ProcessEvent(e.CT(), e.ST(), e.ER());
}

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

}  // namespace Core::Net
