// Sockets for scripts, delivered at the start of every frame, and the "pb" module.
#include "host/SubsystemRecord.h"
#include "net/NetBindings.h"
#include "net/NetSettingKeys.h"
#include "net/PbLoader.h"
#include "net/XSocketManager.h"

LH_SUBSYSTEM(net) {
  using XSocket::XSocketManager;
  SubsystemRecord r;
  r.needs = {"host", "util"};
  r.publish = publishNet;
  r.modules = {{"pb", luaopen_pb_on_demand}};
  r.frame = {{FramePlace::BeforeScripts, 100, [] {
                // No manager yet means no socket was ever connected: nothing to deliver.
                if (auto manager = XSocketManager::existing()) manager->updateProcess();
              }}};
  r.clear = {{500, false, [] { XSocketManager::Instance()->clearInfo(); }}};
  using namespace Core::Net::keys;
  r.settings = {kQueueBytes,   kQueuePackets,     kFrameBytes,
                kFramePackets, kMaxInflatedBytes, kReplyWaitMs};
  return r;
}
