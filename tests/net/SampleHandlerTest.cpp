/*
 * Drives SampleHandler by hand, without a network: tests queue packages and events with Packet and
 * Event, then deliver them with Process or Deliver on the same thread. RecordingHandler notes what
 * comes out, in order, and RangeModule notes what is routed to modules. The tests pin down the
 * order of packets and events, the heartbeat reply, delivery by budget, the full-queue signal and
 * what remains queued after a callback throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RecordingHandler.h"
#include "net/Client.h"
#include "net/DeliveryBudget.h"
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

// Builds a package as if it had arrived. The sizes expected below count 8 bytes on top of the
// body, so a one-byte body makes 9.
std::shared_ptr<Package> Received(std::uint32_t id, std::vector<std::uint8_t> body = {},
                                  std::uint32_t error = 0) {
  auto p = PackageFactoryEx().CreatePackage();
  p->SetMessageID(id);
  p->SetErrorID(error);
  p->SetData(std::move(body));
  return p;
}

// Writes its tag and the message id to a log that several modules can share, so the entries show
// the order of routing. The log is not owned and must outlive the module.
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

  // Queued first but expected fourth: CONNECT has to wait until packets 101, 102 and 103 have been
  // delivered.
  handler->Event(client, Event::Type::CONNECT, 0);
  // Packet returns the size it queued, here 8 plus one body byte. For the null package further
  // down it returns 0 and adds no item.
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

// Message id 0 is the heartbeat. Packet answers it at once by sending the received package itself
// back, which is why beat ends up with the client's new sequence number in its header while its
// error code 6 stays. Process then finds nothing to deliver.
TEST(SampleHandler, HeartbeatIsEchoedAndNeverQueued) {
  lhtest::LogCapture log;
  auto handler = std::make_shared<RecordingHandler>();
  auto client = Core::Net::NetManager::GetInstance().CreateClient(handler);
  auto beat = Received(0, {1, 2, 3, 4, 5}, 6);
  // Read before Packet runs, since the echo advances the counter.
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
  // A module that is already registered is refused, as is a null one. A second entry for low would
  // log each of its ids twice.
  EXPECT_FALSE(handler.AddModule(low));
  EXPECT_FALSE(handler.AddModule(nullptr));
  auto client = Client::Create();
  // The ids probe the edges of 100 to 199 and 150 to 250. 99 and 251 match no module, and 199
  // still reaches low, so the end of a range is included. 160 and 199 go to both modules in the
  // order they were added, although low has already returned true.
  for (std::uint32_t id : {99u, 100u, 160u, 199u, 200u, 251u}) {
    handler.Packet(client, Received(id));
  }
  handler.Process();
  EXPECT_EQ(log, (std::vector<std::string>{"low:100", "low:160", "overlap:160", "low:199",
                                           "overlap:199", "overlap:200"}));
  // The base module takes nothing.
  EXPECT_FALSE(NModule().Dispatch(client, Received(1)));
}

namespace {

// Flattens packets and events into one list of numbers. Adding 1000 to an event type keeps it
// apart from the small packet ids used here, so CLOSE, type 2, shows as 1002.
std::vector<std::uint32_t> Ids(const std::vector<RecordingHandler::Item>& items) {
  std::vector<std::uint32_t> out;
  for (const auto& i : items) out.push_back(i.isPacket ? i.id : 1000 + i.id);
  return out;
}

}  // namespace

TEST(SampleHandler, ABudgetedDeliveryTakesTheOldestPacketsAndHoldsEventsBehindTheRest) {
  auto handler = std::make_shared<RecordingHandler>();
  auto client = Client::Create();
  for (std::uint32_t id = 1; id <= 5; ++id) handler->Packet(client, Received(id, {1, 2}));
  handler->Event(client, Event::Type::CLOSE, 0);
  EXPECT_EQ(handler->QueuedPackets(), 5u);
  EXPECT_EQ(handler->QueuedBytes(), 5u * 10u);

  struct Frame {
    Core::Net::DeliveryBudget budget;
    std::vector<std::uint32_t> delivered;  // packet ids; 1000 + type for an event
  };
  // By count, by bytes (a packet is taken while bytes are left, so the last may overdraw),
  // and the event only once no packet waits.
  Frame frames[] = {
      {{2, 1000}, {1, 2}}, {{10, 11}, {3, 4}}, {{10, 1}, {5, 1002}}, {{10, 1000}, {}}};
  // Each packet costs 10 bytes. With 11 bytes the second frame takes packet 3, has 1 left and
  // still takes packet 4. With 1 byte the third frame takes packet 5, and CLOSE follows although
  // the bytes are spent, because no packet waits any more.
  for (auto& f : frames) {
    handler->items.clear();
    handler->Deliver(f.budget);
    EXPECT_EQ(Ids(handler->items), f.delivered);
  }
  EXPECT_EQ(handler->QueuedPackets(), 0u);
  EXPECT_EQ(handler->QueuedBytes(), 0u);
}

TEST(SampleHandler, AFullQueueRefusesMoreUntilADeliveryDrainsItToHalf) {
  SampleHandler handler;
  Core::Net::ReceiveLimits limits;
  limits.queuePackets = 4;
  limits.queueBytes = 1000;
  handler.SetReceiveLimits(limits);
  auto client = Client::Create();
  // After three packets with empty bodies the queue holds 24 bytes, below both limits, so it still
  // accepts.
  for (std::uint32_t id = 1; id <= 3; ++id) {
    EXPECT_TRUE(handler.Accepting(client));
    handler.Packet(client, Received(id));
  }
  EXPECT_TRUE(handler.Accepting(client));
  // The size limit does not hold back a packet handed over while the queue accepts: this one adds
  // 2008 bytes and brings the total to 2032, twice the limit of 1000.
  handler.Packet(client, Received(4, std::vector<std::uint8_t>(2000)));  // crosses both bounds
  EXPECT_FALSE(handler.Accepting(client));

  // The byte allowance is far above what is queued, so the packet count alone decides how much
  // each delivery takes.
  auto one = Core::Net::DeliveryBudget::of(1, 100000);
  handler.Deliver(one);  // 3 left of 4 packets, 2024 of 2032 bytes: still full
  EXPECT_FALSE(handler.Accepting(client));
  auto three = Core::Net::DeliveryBudget::of(3, 100000);
  handler.Deliver(three);
  EXPECT_TRUE(handler.Accepting(client));
  EXPECT_EQ(handler.QueuedPackets(), 0u);
}

// A handler whose routing fails on one message id, as a failing callback would.
class FailingHandler : public RecordingHandler {
 public:
  using RecordingHandler::Process;
  // The packet is recorded before the throw, so id 2 appears among the delivered items. The using
  // line above keeps the Process overload without arguments visible, which this override would
  // otherwise hide.
  void Process(const std::shared_ptr<Package>& p) override {
    RecordingHandler::Process(p);
    if (p->MessageID() == 2) throw std::runtime_error("callback failed");
  }
};

TEST(SampleHandler, PacketsBehindAFailingCallbackStayQueuedInOrder) {
  auto handler = std::make_shared<FailingHandler>();
  auto client = Client::Create();
  for (std::uint32_t id = 1; id <= 4; ++id) handler->Packet(client, Received(id, {7}));
  EXPECT_THROW(handler->Process(), std::runtime_error);
  EXPECT_EQ(Ids(handler->items), (std::vector<std::uint32_t>{1, 2}));
  // Packet 2 left the queue before its callback failed and is not tried again. Packets 3 and 4
  // remain, at 9 bytes each.
  EXPECT_EQ(handler->QueuedPackets(), 2u);
  EXPECT_EQ(handler->QueuedBytes(), 18u);
  // The exception leaves the handler usable: the next call goes on with packet 3.
  handler->Process();
  EXPECT_EQ(Ids(handler->items), (std::vector<std::uint32_t>{1, 2, 3, 4}));
}
