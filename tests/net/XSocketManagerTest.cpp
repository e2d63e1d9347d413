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

TEST_F(SocketBridge, TheFrameStepMakesNoManagerUntilASocketConnects) {
  const FrameStep* step = sockettest::socketStep();
  ASSERT_NE(step, nullptr);
  step->run();
  EXPECT_EQ(XSocketManager::existing(), nullptr);
}

// The script surface without a network: the object's id is the script's to read and write, a
// body must be bytes, and an unconnected socket's send goes nowhere.
class SocketScriptSurface : public sockettest::ScriptSocketTest {};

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
