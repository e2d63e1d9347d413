#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingHandler.h"
#include "net/Client.h"
#include "net/NModule.h"
#include "net/NetError.h"
#include "net/NetManager.h"
#include "net/PackageFactoryEx.h"
#include "net/SampleHandler.h"
#include "tests/support/LogCapture.h"

using Core::Net::Client;
using Core::Net::Event;
using Core::Net::NModule;
using Core::Net::Package;
using Core::Net::PackageFactoryEx;
using Core::Net::SampleHandler;
using lhtest::RecordingHandler;

namespace {

std::shared_ptr<Package> Received(std::uint32_t id, std::vector<std::uint8_t> body = {},
                                  std::uint32_t error = 0) {
  auto p = PackageFactoryEx().CreatePackage();
  p->SetMessageID(id);
  p->SetErrorID(error);
  p->SetData(std::move(body));
  return p;
}

class RangeModule : public NModule {
 public:
  RangeModule(std::uint32_t from, std::uint32_t to, std::string tag, std::vector<std::string>* log)
      : tag_(std::move(tag)), log_(log) {
    SetStartid(from);
    SetEndid(to);
  }
  bool Dispatch(const std::shared_ptr<Client>&, const std::shared_ptr<Package>& p) override {
    log_->push_back(tag_ + ":" + std::to_string(p->MessageID()));
    return true;
  }

 private:
  std::string tag_;
  std::vector<std::string>* log_;
};

}  // namespace

TEST(SampleHandler, DeliversQueuedPacketsBeforeQueuedEvents) {
  auto handler = std::make_shared<RecordingHandler>();
  auto client = Core::Net::NetManager::GetInstance().CreateClient(handler);
  EXPECT_EQ(client->Handle(), handler);
  handler->Process();  // empty queues: nothing
  EXPECT_TRUE(handler->items.empty());

  handler->Event(client, Event::Type::CONNECT, 0);
  EXPECT_EQ(handler->Packet(client, Received(101, {1})), 9);
  handler->Event(client, Event::Type::ERROR, Core::Net::NETERROR_RECEIVE);
  handler->Packet(client, Received(102));
  handler->Packet(client, Received(103, {3, 3}, 17));
  EXPECT_EQ(handler->Packet(client, nullptr), 0);
  handler->Process();

  const auto& it = handler->items;
  ASSERT_EQ(it.size(), 5u);
  EXPECT_TRUE(it[0].isPacket && it[0].id == 101);
  EXPECT_TRUE(it[1].isPacket && it[1].id == 102);
  EXPECT_TRUE(it[2].isPacket && it[2].id == 103 && it[2].error == 17);
  EXPECT_EQ(it[2].client, client.get());
  EXPECT_FALSE(it[3].isPacket);
  EXPECT_EQ(it[3].id, static_cast<std::uint32_t>(Event::Type::CONNECT));
  EXPECT_EQ(it[4].id, static_cast<std::uint32_t>(Event::Type::ERROR));
  EXPECT_EQ(it[4].error, Core::Net::NETERROR_RECEIVE);
  EXPECT_EQ(it[4].client, client.get());

  handler->Process();  // everything was taken by the first delivery
  EXPECT_EQ(handler->items.size(), 5u);
}

TEST(SampleHandler, HeartbeatIsEchoedAndNeverQueued) {
  lhtest::LogCapture log;
  auto handler = std::make_shared<RecordingHandler>();
  auto client = Core::Net::NetManager::GetInstance().CreateClient(handler);
  auto beat = Received(0, {1, 2, 3, 4, 5}, 6);
  const auto before = client->SendSeqId();
  handler->Packet(client, beat);
  handler->Process();
  EXPECT_TRUE(handler->items.empty());
  EXPECT_TRUE(log.has("[SampleHandler Packet] heart_message 5"));
  // Handed to the client's send queue: it took a sequence number.
  EXPECT_EQ(client->SendSeqId(), before + 1);
  EXPECT_EQ(beat->Header()->GetSeqNum(), before + 1);
  EXPECT_EQ(beat->ErrorID(), 6u);
}

TEST(SampleHandler, RoutesPacketsToEveryModuleWhoseRangeHoldsTheId) {
  SampleHandler handler;
  std::vector<std::string> log;
  auto low = std::make_shared<RangeModule>(100, 199, "low", &log);
  auto overlap = std::make_shared<RangeModule>(150, 250, "overlap", &log);
  EXPECT_TRUE(handler.Init());
  EXPECT_TRUE(handler.AddModule(low));
  EXPECT_TRUE(handler.AddModule(overlap));
  EXPECT_FALSE(handler.AddModule(low));
  EXPECT_FALSE(handler.AddModule(nullptr));
  auto client = Client::Create();
  for (std::uint32_t id : {99u, 100u, 160u, 199u, 200u, 251u}) {
    handler.Packet(client, Received(id));
  }
  handler.Process();
  EXPECT_EQ(log, (std::vector<std::string>{"low:100", "low:160", "overlap:160", "low:199",
                                           "overlap:199", "overlap:200"}));
  // The base module takes nothing.
  EXPECT_FALSE(NModule().Dispatch(client, Received(1)));
}
