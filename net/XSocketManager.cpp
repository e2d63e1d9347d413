#include "net/XSocketManager.h"

#include <chrono>
#include <exception>
#include <string>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "host/XDebug.h"
#include "net/DeliveryBudget.h"
#include "net/NetSettingKeys.h"
#include "net/XSocketHandle.h"

namespace XSocket {

void XSocketManager::addClient(const std::shared_ptr<Core::Net::Client>& client) {
  if (!client) return;
  // In deterministic runs the next delivery already walks it, so that a connect's outcome
  // arrives at its set frame wherever the connect was asked.
  if (!delivering && engine::Engine::instance().deterministic())
    c_map[client->SocketID()] = client;
  else
    tmp_add_map[client->SocketID()] = client;
  if (auto h = std::dynamic_pointer_cast<Core::Net::SampleHandler>(client->Handle()))
    limits = h->Limits();
}

void XSocketManager::deleteClient(const std::shared_ptr<Core::Net::Client>& client) {
  if (client) tmp_remove_map[client->SocketID()] = client;
}

static_assert(Core::Net::keys::kReplyWaitMs.fallback == XSocketManager::kDefaultReplyWaitMs);

void XSocketManager::awaitReplies() {
  const double wait = engine::Application::settings().number(Core::Net::keys::kReplyWaitMs);
  // One bound for the frame, however many sockets wait.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double, std::milli>(wait));
  for (const auto* map : {&c_map, &tmp_add_map}) {
    for (const auto& [id, client] : *map) {
      if (auto handle = std::dynamic_pointer_cast<XSocketHandle>(client->Handle()))
        handle->AwaitReplies(deadline);
    }
  }
}

void XSocketManager::updateProcess() {
  // Keeps the manager alive even if a callback tears the scene down.
  auto self = std::static_pointer_cast<XSocketManager>(shared_from_this());
  if (engine::Engine::instance().deterministic()) awaitReplies();
  delivering = true;
  walking.clear();
  walking.reserve(c_map.size());
  const auto first = resumeAtStart ? c_map.lower_bound(startAt) : c_map.begin();
  for (auto it = first; it != c_map.end(); ++it) walking.emplace_back(*it);
  for (auto it = c_map.begin(); it != first; ++it) walking.emplace_back(*it);
  auto budget = Core::Net::DeliveryBudget::of(limits.framePackets, limits.frameBytes);
  resumeAtStart = false;
  try {
    for (const auto& [id, client] : walking) {
      if (!budget.left()) {
        // The rest of the clients, this one included, go first next frame.
        startAt = id;
        resumeAtStart = true;
        break;
      }
      if (auto handle = client->Handle()) handle->Deliver(budget);
    }
  } catch (const std::exception& e) {
    // A host failure ends this frame's delivery; what is still queued waits for the next.
    XDebug::LogError(std::string("XSocketManager updateProcess: ") + e.what());
  }
  walking.clear();
  delivering = false;
  for (const auto& entry : tmp_add_map) c_map[entry.first] = entry.second;
  tmp_add_map.clear();
  for (const auto& entry : tmp_remove_map) c_map.erase(entry.first);
  tmp_remove_map.clear();
  sweep();
}

void XSocketManager::sweep() {
  for (auto it = c_map.begin(); it != c_map.end();) {
    const auto& client = it->second;
    const std::int32_t current = client->SocketID();
    if (it->first != current) {
      // A reconnect registered the client again under its new id; that entry delivers the
      // same queues.
      const auto latest = c_map.find(current);
      if (latest != c_map.end() && latest->second == client) {
        it = c_map.erase(it);
        continue;
      }
    }
    auto handle = std::dynamic_pointer_cast<XSocketHandle>(client->Handle());
    // Idle first: once it holds, every event of the client is in its queues.
    if (handle && handle->IsOwnerGone() && client->Idle() && handle->QueuedPackets() == 0 &&
        handle->QueuedEvents() == 0) {
      handle->Release();
      it = c_map.erase(it);
      continue;
    }
    ++it;
  }
}

void XSocketManager::clearInfo() {
  XDebug::Log("PersistentSingleton clearInfo: " + objectName());
  c_map = ClientMap{};
  tmp_add_map = ClientMap{};
  tmp_remove_map = ClientMap{};
  resumeAtStart = false;
}

}  // namespace XSocket
