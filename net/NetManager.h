#pragma once

#include <memory>
#include <mutex>

#include "net/Client.h"
#include "net/NetHandle.h"

namespace Core::Net {

// Creates clients. Keeps no list of them: the caller owns what it creates.
class NetManager {
 public:
  static NetManager& GetInstance();

  std::shared_ptr<Client> CreateClient(std::shared_ptr<NetHandle> handle);

 private:
  NetManager() = default;

  static std::mutex lockOjbect;
  static NetManager* instance;
};

}  // namespace Core::Net
