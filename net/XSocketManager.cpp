#include "net/XSocketManager.h"

#include <exception>
#include <string>

#include "host/XDebug.h"

namespace XSocket {

void XSocketManager::addClient(const std::shared_ptr<Core::Net::Client>& client) {
  if (client) tmp_add_map[client->SocketID()] = client;
}

void XSocketManager::deleteClient(const std::shared_ptr<Core::Net::Client>& client) {
  if (client) tmp_remove_map[client->SocketID()] = client;
}

void XSocketManager::updateProcess() {
  // Keeps the manager alive even if a callback tears the scene down.
  auto self = std::static_pointer_cast<XSocketManager>(shared_from_this());
  walking.clear();
  walking.reserve(c_map.size());
  for (const auto& entry : c_map) walking.push_back(entry.second);
  try {
    for (const auto& client : walking) {
      if (auto handle = client->Handle()) handle->Process();
    }
  } catch (const std::exception& e) {
    // A host failure ends this frame's delivery; what is still queued waits for the next.
    XDebug::LogError(std::string("XSocketManager updateProcess: ") + e.what());
  }
  walking.clear();
  for (const auto& entry : tmp_add_map) c_map[entry.first] = entry.second;
  tmp_add_map.clear();
  for (const auto& entry : tmp_remove_map) c_map.erase(entry.first);
  tmp_remove_map.clear();
}

void XSocketManager::clearInfo() {
  XDebug::Log("PersistentSingleton clearInfo: " + objectName());
  c_map = ClientMap{};
  tmp_add_map = ClientMap{};
  tmp_remove_map = ClientMap{};
}

}  // namespace XSocket
