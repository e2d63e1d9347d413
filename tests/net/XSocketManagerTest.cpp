// The socket handler's dispatch and the manager's frame bookkeeping, with events and packets
// queued by hand on unconnected clients.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "XSocketScriptFixture.h"
#include "net/NModule.h"
#include "net/NetManager.h"
#include "net/XSocketHandle.h"
#include "net/XSocketManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackPort.h"

using Core::Net::Event;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using XSocket::XSocketHandle;
using XSocket::XSocketManager;

namespace {

struct Recorded {
  std::vector<std::string> calls;
  std::shared_ptr<XSocketHandle> handle = std::make_shared<XSocketHandle>();
  std::shared_ptr<Core::Net::Client> client =
      Core::Net::NetManager::GetInstance().CreateClient(handle);

  Recorded() {
    auto named = [this](std::string what) {
      return [this, what](std::int32_t id) { calls.push_back(what + " " + std::to_string(id)); };
    };
    handle->setSocketCallBack(named("success"), named("close"), named("error"));
    handle->setSocketReceive([this](const std::shared_ptr<Core::Net::Package>& p) {
      calls.push_back("receive " + std::to_string(p->MessageID()));
      return false;
    });
  }
  std::shared_ptr<Core::Net::Package> packet(std::uint32_t id) {
    auto p = client->packageFactoryEx.CreatePackage();
    p->SetMessageID(id);
    p->SetData(std::vector<std::uint8_t>{1, 2});
    return p;
  }
};

class CountingModule : public Core::Net::NModule {
 public:
  int seen = 0;
  bool Dispatch(const std::shared_ptr<Core::Net::Client>&,
                const std::shared_ptr<Core::Net::Package>&) override {
    ++seen;
    return true;
  }
};

class SocketBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    AppConst::reset();
  }
  void TearDown() override {
    if (auto m = XSocketManager::existing()) m->clearInfo();
    engine::Engine::reset();
    AppConst::reset();
  }
};

TEST_F(SocketBridge, EventsReachTheirCallbackWithTheSocketIdAndLogLine) {
  struct Case {
    Event::Type type;
    const char* call;  // empty: no callback
    engine::LogLevel level;
    const char* logLine;  // empty: nothing logged
  };
  const Case cases[] = {
      {Event::Type::ERROR, "error 0", engine::LogLevel::Error,
       "socket错误 Event.Type.ERROR 抛给lua0"},
      {Event::Type::CLOSE, "close 0", engine::LogLevel::Error,
       "socket关闭 Event.Type.CLOSE 抛给lua0"},
      {Event::Type::CONNECT, "success 0", engine::LogLevel::Info, ""},
      {static_cast<Event::Type>(3), "", engine::LogLevel::Warning,
       "ProcessEvent() failed.. reason: unknown event type"},
  };
  for (const auto& c : cases) {
    lhtest::LogCapture captured;
    Recorded r;
    r.handle->Event(r.client, c.type, 9);
    r.handle->Process();
    if (*c.call)
      EXPECT_THAT(r.calls, ElementsAre(c.call)) << c.call;
    else
      EXPECT_THAT(r.calls, IsEmpty());
    if (*c.logLine) {
      EXPECT_THAT(captured.texts(c.level), ElementsAre(c.logLine));
    } else {
      EXPECT_THAT(captured.lines(), IsEmpty()) << c.call;
    }
  }
}

TEST_F(SocketBridge, PacketsGoToTheReceiveCallbackFirstAndModulesAreNotAsked) {
  Recorded r;
  auto module = std::make_shared<CountingModule>();
  module->SetStartid(0);
  module->SetEndid(1000);
  ASSERT_TRUE(r.handle->AddModule(module));
  r.handle->Event(r.client, Event::Type::CONNECT, 0);
  r.handle->Packet(r.client, r.packet(10));
  r.handle->Packet(r.client, r.packet(11));
  r.handle->Process();
  EXPECT_THAT(r.calls, ElementsAre("receive 10", "receive 11", "success 0"));
  EXPECT_EQ(module->seen, 0);

  // A handler whose callbacks were never set delivers into nothing.
  auto bare = std::make_shared<XSocketHandle>();
  bare->Event(r.client, Event::Type::CONNECT, 0);
  bare->Packet(r.client, r.packet(12));
  bare->Process();
}

TEST_F(SocketBridge, AddedClientsAreFirstDeliveredByTheSecondFrameAndRemovedOnesAfterOne) {
  auto manager = XSocketManager::Instance();
  Recorded r;
  r.handle->Event(r.client, Event::Type::CONNECT, 0);
  manager->addClient(r.client);
  manager->updateProcess();
  EXPECT_THAT(r.calls, IsEmpty()) << "the frame that registers it delivers nothing";
  manager->updateProcess();
  EXPECT_THAT(r.calls, ElementsAre("success 0"));

  // A removal still lets that frame's delivery run, then the client is gone.
  r.handle->Event(r.client, Event::Type::CLOSE, 0);
  manager->deleteClient(r.client);
  r.handle->Packet(r.client, r.packet(5));
  manager->updateProcess();
  EXPECT_THAT(r.calls, ElementsAre("success 0", "receive 5", "close 0"));
  r.handle->Packet(r.client, r.packet(6));
  manager->updateProcess();
  manager->updateProcess();
  EXPECT_EQ(r.calls.size(), 3u);
}

TEST_F(SocketBridge, ClearInfoForgetsEveryClientWithoutTellingIt) {
  AppConst::isCanLog = true;
  lhtest::LogCapture captured;
  auto manager = XSocketManager::Instance();
  Recorded live, pending;
  manager->addClient(live.client);
  manager->updateProcess();
  manager->addClient(pending.client);  // same id 0: replaces the entry waiting to join
  live.handle->Event(live.client, Event::Type::CONNECT, 0);
  pending.handle->Event(pending.client, Event::Type::CONNECT, 0);

  manager->clearInfo();
  EXPECT_TRUE(captured.has("PersistentSingleton clearInfo: _sm_dont_XSocketManager"));
  for (int i = 0; i < 3; ++i) manager->updateProcess();
  EXPECT_THAT(live.calls, IsEmpty());
  EXPECT_THAT(pending.calls, IsEmpty());
  EXPECT_TRUE(manager->clients().empty());
}

TEST_F(SocketBridge, OneFrameDeliversTheFrameBudgetOverAllClientsAndTheNextStartsWhereItStopped) {
  auto manager = XSocketManager::Instance();
  Recorded a, b;
  Core::Net::ReceiveLimits limits;
  limits.framePackets = 3;
  const int refused = lhtest::freeLoopbackPort();
  for (Recorded* r : {&a, &b}) {
    r->handle->SetReceiveLimits(limits);
    // A failed blocking connect gives the client an id of its own and reports nothing.
    ASSERT_FALSE(r->client->Connect("127.0.0.1", refused));
    manager->addClient(r->client);
  }
  ASSERT_LT(a.client->SocketID(), b.client->SocketID());
  manager->updateProcess();
  for (std::uint32_t id = 1; id <= 4; ++id) a.handle->Packet(a.client, a.packet(id));
  for (std::uint32_t id = 1; id <= 2; ++id) b.handle->Packet(b.client, b.packet(id));
  a.handle->Event(a.client, Event::Type::CLOSE, 0);

  manager->updateProcess();
  EXPECT_THAT(a.calls, ElementsAre("receive 1", "receive 2", "receive 3"));
  EXPECT_THAT(b.calls, IsEmpty());
  manager->updateProcess();
  // B first, then what is left of A: its last packet and, behind it, its event.
  EXPECT_THAT(b.calls, ElementsAre("receive 1", "receive 2"));
  EXPECT_THAT(a.calls, ElementsAre("receive 1", "receive 2", "receive 3", "receive 4",
                                   "close " + std::to_string(a.client->SocketID())));
}

TEST_F(SocketBridge, TheFrameStepMakesNoManagerUntilASocketConnects) {
  const FrameStep* step = sockettest::socketStep();
  ASSERT_NE(step, nullptr);
  step->run();
  EXPECT_EQ(XSocketManager::existing(), nullptr);
}

// The script surface without a network: the object's id is the script's to read and write, a
// body must be bytes, and an unconnected socket's send goes nowhere.
class SocketScriptSurface : public sockettest::ScriptSocketTest {};

// Sockets whose connect is refused: each attempt ends in ERROR, and the client is idle.
TEST_F(SocketScriptSurface, SpentAndCollectedSocketsAreLetGoOnceTheirEventsAreDelivered) {
  const std::string port = std::to_string(lhtest::freeLoopbackPort());
  auto manager = XSocketManager::Instance();
  run("function calls_of(p) local out = {} for _, l in ipairs(log) do "
      "if l:find(p, 1, true) == 1 then out[#out + 1] = l end end return out end");
  // Script handles dropped by the host are let go by the runtime's maintenance step.
  auto collect = [this] {
    rt.maintenance();
    run("collectgarbage() collectgarbage()");
  };
  // Kept: its script object lives and may connect again. A reconnect leaves one entry.
  run("open('Kept'):asyc_connection('127.0.0.1', " + port + ")");
  ASSERT_TRUE(frameUntil("#log > 0 and log[#log]:find('Kept err') ~= nil"));
  run("sockets.Kept:asyc_connection('127.0.0.1', " + port + ")");
  ASSERT_TRUE(frameUntil("#calls_of('Kept err') == 2"));
  frame();
  ASSERT_EQ(manager->clients().size(), 1u);
  EXPECT_EQ(manager->clients().begin()->first, std::stoi(run("return sockets.Kept.socketID")));

  // Spent from its own callback, which holds the object: its error is still heard, then it
  // goes, and with it the callbacks that kept the object alive.
  run(R"(
    local s = open('Spent')
    s:set_listener(nil, nil, function(id) rec('Spent err') s:closeSocket() end)
    weak = setmetatable({s}, {__mode = 'v'})
    sockets.Spent = nil
    s:asyc_connection('127.0.0.1', )" +
      port + ")");
  ASSERT_TRUE(frameUntil("#calls_of('Spent err') == 1"));
  frame();
  EXPECT_EQ(manager->clients().size(), 1u);
  collect();
  EXPECT_EQ(run("return tostring(weak[1])"), "nil") << "the spent object was collected";

  // Collected while idle: the manager lets its client go at the next frame.
  std::weak_ptr<Core::Net::Client> kept = manager->clients().begin()->second;
  run("sockets.Kept = nil");
  collect();
  frame();
  EXPECT_TRUE(manager->clients().empty());
  EXPECT_TRUE(kept.expired());
}

TEST_F(SocketScriptSurface, ScriptsSeeTheOperationsAndTheWritableId) {
  EXPECT_EQ(run(R"(
    local s = open('U')
    local names = {}
    for _, n in ipairs({'createXSocket', 'set_listener', 'set_on_receive', 'asyc_connection',
                        'closeSocket', 'send'}) do
      names[#names + 1] = n .. '=' .. type(XSocketWaper[n] or s[n])
    end
    s:send(4, 'nobody listens')
    local before = s.socketID
    s.socketID = 77
    return table.concat(names, ' ') .. ' ' .. before .. ' ' .. s.socketID)"),
            "createXSocket=function set_listener=function set_on_receive=function "
            "asyc_connection=function closeSocket=function send=function 0 77");
  auto r = rt.doString("sockets.U:send(4, {})", "=test");
  EXPECT_FALSE(r.ok);
  frame();
  frame();
  EXPECT_THAT(calls(), IsEmpty());
}

}  // namespace
