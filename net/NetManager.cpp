/*
 * Hands out clients through one manager built on first use and never deleted; the handler is
 * attached before the client is returned, so it is in place before the caller can connect.
 */
#include "net/NetManager.h"

namespace Core::Net {

std::mutex NetManager::lockOjbect;
NetManager* NetManager::instance = nullptr;

NetManager& NetManager::GetInstance() {
  // Covers both the test and the creation, so two threads arriving first cannot each build a
  // manager.
  std::lock_guard lock(lockOjbect);
  if (!instance) instance = new NetManager();
  return *instance;
}

std::shared_ptr<Client> NetManager::CreateClient(std::shared_ptr<NetHandle> handle) {
  auto client = Client::Create();
  client->SetHandle(std::move(handle));
  return client;
}

}  // namespace Core::Net
