// The socket client against real peers on 127.0.0.1: a Python game server
// written from the wire format, and socat as an echo peer.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "LoopbackListener.h"
#include "RecordingHandler.h"
#include "net/Client.h"
#include "net/IoPool.h"
#include "net/NetError.h"
#include "net/NetManager.h"
#include "net/PackageEx.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/PeerProcess.h"

using Core::Net::Client;
using Core::Net::Event;
using Core::Net::NetManager;
using Core::Net::Package;
using lhtest::PeerProcess;
using lhtest::RecordingHandler;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Two network threads, so a client's completions also race each other here.
const bool kTwoThreads = Core::Net::IoPool::SetThreads(2);

// Recorded events carry their type as a plain 32-bit id, so the enum values are cast once here and
// compared as numbers below.
constexpr auto kConnect = static_cast<std::uint32_t>(Event::Type::CONNECT);
constexpr auto kClose = static_cast<std::uint32_t>(Event::Type::CLOSE);
constexpr auto kError = static_cast<std::uint32_t>(Event::Type::ERROR);

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Repeatable filler: the same size and seed give the same bytes, so a test can rebuild the
// expected body instead of keeping it. The unsigned arithmetic wraps by definition.
Bytes Noise(std::size_t n, std::uint32_t seed) {
  Bytes b(n);
  for (auto& v : b) {
    seed = seed * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after a short cycle.
    // Seed 0, for example, steps to 1013904223, whose top byte is 60.
    v = static_cast<std::uint8_t>(seed >> 24);
  }
  return b;
}

// Builds the package through the client's own factory, so it has the type that client works with.
// The sequence number is not set here; a package has one once it went through Send.
std::shared_ptr<Package> Message(const Client& c, std::uint32_t id, Bytes body) {
  auto p = c.packageFactoryEx.CreatePackage();
  p->SetMessageID(id);
  p->SetErrorID(0);
  p->SetData(std::move(body));
  return p;
}

// A game-server peer from tests/peers; 0 when it did not come up.
int StartGamePeer(PeerProcess& peer) {
  // An empty line means that the wait failed. Otherwise substr(5) cuts the five characters of
  // "PORT ", so "PORT 4711" gives 4711.
  const std::string line = peer.waitForLine("PORT ");
  return line.empty() ? 0 : std::stoi(line.substr(5));
}

std::vector<std::string> GameArgs(std::vector<std::string> rest) {
  // The path is joined from adjacent string literals, so LH_NET_PEERS has to expand to a literal.
  // GameArgs({"greet", "first"}) yields python3, the script, greet, first.
  std::vector<std::string> argv = {"python3", LH_NET_PEERS "/game_server.py"};
  argv.insert(argv.end(), rest.begin(), rest.end());
  return argv;
}

// socat echoing every connection back to itself.
struct EchoPeer {
  // Has to stay declared before process, whose initializer already reads the port.
  int port = lhtest::freeLoopbackPort();
  // fork keeps the listener alive after the first connection, which the reconnect test depends on.
  // The doubled -d makes socat print the "listening on" notice that ready() waits for.
  PeerProcess process{{"socat", "-d", "-d",
                       "TCP4-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
                       "PIPE"}};
  // Wait for this before connecting; until socat listens, a connect to the port would be refused.
  bool ready() { return process.waitForLine("listening on") != ""; }
};

// One client with the handler that records what it reports. The handler is declared first because
// creating the client needs it.
struct Connection {
  std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
  std::shared_ptr<Client> client = NetManager::GetInstance().CreateClient(handler);

  // A failed ASSERT leaves the test function early, and this still closes the client on that way
  // out.
  ~Connection() { client->Close(); }

  // Waits for whichever event comes first, so a connection error ends the wait at once and gives
  // false. It looks at the front of the whole record and therefore suits only the first connect on
  // a handler.
  bool connect(int port) {
    client->AsycConnect("127.0.0.1", port);
    return handler->pumpUntil([&] { return !handler->events().empty(); }) &&
           handler->events().front().id == kConnect;
  }
  // Counts packets since the handler was made and accepts more than n. Tests that need an exact
  // number pump a little longer and check the size themselves.
  bool waitPackets(std::size_t n) {
    return handler->pumpUntil([&] { return handler->packets().size() >= n; });
  }
};

}  // namespace

TEST(ClientWithGameServer, ReassemblesEchoesHeartbeatsAndSeesTheHangUp) {
  // The thread count is set during static initialization, before a test creates its client. The
  // test stops here if that was not accepted.
  ASSERT_TRUE(kTwoThreads);
  lhtest::LogCapture log;
  PeerProcess peer(GameArgs({"script"}));
  const int port = StartGamePeer(peer);
  ASSERT_GT(port, 0);
  Connection conn;
  conn.client->AsycConnect("127.0.0.1", port);
  auto& h = *conn.handler;
  // CLOSE with error 0 is the last event of the script, so packets and earlier events are in by
  // then.
  ASSERT_TRUE(h.pumpUntil([&] { return h.hasEvent(Event::Type::CLOSE, 0); }));
  // Gives a surplus packet or event time to show up before the exact comparisons.
  h.pumpFor(std::chrono::milliseconds(50));

  std::vector<std::uint32_t> ids;
  for (const auto& p : h.packets()) ids.push_back(p.id);
  // No heartbeat reaches the game, and the half-sent packet 107 never completes.
  ASSERT_EQ(ids, (std::vector<std::uint32_t>{100, 101, 102, 103, 104, 105, 106}));
  const auto packets = h.packets();
  EXPECT_EQ(packets[0].body, Text("welcome"));
  Bytes pattern(300);
  // The period of 251 does not divide 256, so bytes 256 places apart differ: index 0 holds 0 and
  // index 256 holds 5. A piece shifted or repeated by 256 bytes would be noticed.
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i % 251);
  EXPECT_EQ(packets[1].body, pattern);
  EXPECT_EQ(packets[2].body, Text("a"));
  EXPECT_TRUE(packets[3].body.empty());
  EXPECT_EQ(packets[4].body, Text("ccc"));
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + " of the gzip body\n";
  EXPECT_EQ(packets[5].body, Text(text));
  // The flag still tells how the body travelled, while the body itself arrives already inflated.
  EXPECT_EQ(packets[5].compressFlag, 1u);
  // The peer's own verdict on the heartbeat echoes it received.
  EXPECT_EQ(std::string(packets[6].body.begin(), packets[6].body.end()), "ok");
  for (const auto& p : packets) EXPECT_EQ(p.client, conn.client.get());

  std::vector<std::pair<std::uint32_t, std::int32_t>> events;
  for (const auto& e : h.events()) events.emplace_back(e.id, e.error);
  // A hang-up by the peer is a CLOSE carrying the receive error, not an ERROR event; the closing
  // of the client then adds CLOSE with 0.
  EXPECT_EQ(events, (std::vector<std::pair<std::uint32_t, std::int32_t>>{
                        {kConnect, 0}, {kClose, Core::Net::NETERROR_RECEIVE}, {kClose, 0}}));
  // Heartbeats stay below the handler, so the log is where their arrival can be seen.
  EXPECT_TRUE(log.has("[SampleHandler Packet] heart_message 5"));
  EXPECT_TRUE(log.has("[SampleHandler Packet] heart_message 400"));
  EXPECT_FALSE(conn.client->isConnected());
  EXPECT_EQ(conn.client->ReceiveSeqId(), 9u);  // seven packets and two heartbeats
}

TEST(ClientWithGameServer, HostileStreamsEndInAReceiveError) {
  const std::size_t saved = Core::Net::PackageEx::MaxInflatedSize();
  // 1u << 20 is 1048576 bytes. The limit is static and so reaches the packages the client makes
  // for itself; the saved value goes back after the loop.
  Core::Net::PackageEx::SetMaxInflatedSize(1u << 20);
  for (const char* scenario : {"oversize", "bomb"}) {
    SCOPED_TRACE(scenario);
    // A fresh capture for each scenario, so the messages of the first cannot satisfy the checks of
    // the second.
    lhtest::LogCapture log;
    PeerProcess peer(GameArgs({scenario}));
    const int port = StartGamePeer(peer);
    ASSERT_GT(port, 0);
    Connection conn;
    conn.client->AsycConnect("127.0.0.1", port);
    auto& h = *conn.handler;
    ASSERT_TRUE(h.pumpUntil([&] { return h.hasEvent(Event::Type::CLOSE, 0); }));
    EXPECT_TRUE(h.packets().empty());
    std::vector<std::pair<std::uint32_t, std::int32_t>> events;
    for (const auto& e : h.events()) events.emplace_back(e.id, e.error);
    // Unlike a hang-up, a stream that cannot be accepted gives an ERROR with the receive code,
    // followed by the plain CLOSE.
    EXPECT_EQ(events, (std::vector<std::pair<std::uint32_t, std::int32_t>>{
                          {kConnect, 0}, {kError, Core::Net::NETERROR_RECEIVE}, {kClose, 0}}));
    EXPECT_TRUE(log.contains("[Client ReceiveCallBack] 消息接收异常:"));
    // The client still answers with the id of the closed connection, which is the one in the log.
    EXPECT_TRUE(log.contains(" 异常 socketID:" + std::to_string(conn.client->SocketID())));
    EXPECT_TRUE(log.has("[Client ReceiveCallBack] ，抛出错误"));
  }
  Core::Net::PackageEx::SetMaxInflatedSize(saved);
}

TEST(ClientWithGameServer, PacketsOfAFrameComeBeforeItsEvents) {
  // Counts arrivals on the network side so delivery starts only once both the
  // greeting and CONNECT are queued.
  struct Tap : Core::Net::NetHandle {
    std::shared_ptr<RecordingHandler> inner = std::make_shared<RecordingHandler>();
    // Atomic because the network threads raise them while the test thread polls.
    std::atomic<int> packets{0}, events{0};
    bool ProcessEvent(const std::shared_ptr<Client>& c, Event::Type t, std::int32_t e) override {
      return inner->ProcessEvent(c, t, e);
    }
    bool Event(const std::shared_ptr<Client>& c, Core::Net::Event::Type t,
               std::int32_t e) override {
      // Forward first, count second: once the test sees the count, the item is already in the
      // inner queue. Counting first would let Process run too early and miss it.
      inner->Event(c, t, e);
      ++events;
      return true;
    }
    int Packet(const std::shared_ptr<Client>& c, const std::shared_ptr<Package>& p) override {
      // The same order as for events, for the same reason.
      const int n = inner->Packet(c, p);
      ++packets;
      return n;
    }
    void Process() override { inner->Process(); }
  };
  PeerProcess peer(GameArgs({"greet", "first"}));
  const int port = StartGamePeer(peer);
  ASSERT_GT(port, 0);
  auto tap = std::make_shared<Tap>();
  auto client = NetManager::GetInstance().CreateClient(tap);
  client->AsycConnect("127.0.0.1", port);
  // The empty second callable makes this a pure wait. Delivering here could hand out the two items
  // in separate frames, and their order would then prove nothing.
  ASSERT_TRUE(lhtest::pumpUntil([&] { return tap->packets >= 1 && tap->events >= 1; }, [] {}));
  // A single call has to deliver both items, packet first, whichever was queued first.
  tap->Process();
  const auto& items = tap->inner->items;
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(items[0].isPacket);
  EXPECT_EQ(items[0].body, Text("first"));
  EXPECT_FALSE(items[1].isPacket);
  EXPECT_EQ(items[1].id, kConnect);
  client->Close();
}

TEST(ClientWithGameServer, TwoClientsSeeOnlyTheirOwnMessagesAndIds) {
  PeerProcess peerA(GameArgs({"greet", "alpha"}));
  PeerProcess peerB(GameArgs({"greet", "beta"}));
  const int portA = StartGamePeer(peerA), portB = StartGamePeer(peerB);
  ASSERT_GT(portA, 0);
  ASSERT_GT(portB, 0);
  Connection a, b;
  a.client->AsycConnect("127.0.0.1", portA);
  b.client->AsycConnect("127.0.0.1", portB);
  // The ids are assigned within AsycConnect, so they can be compared before either connection is
  // up.
  ASSERT_NE(a.client->SocketID(), b.client->SocketID());
  auto connected = [](Connection& c) {
    return c.handler->pumpUntil([&] { return c.handler->hasEvent(Event::Type::CONNECT, 0); });
  };
  ASSERT_TRUE(connected(a));
  ASSERT_TRUE(connected(b));
  for (int i = 0; i < 5; ++i) {
    a.client->Send(Message(*a.client, 200 + i, Text("a" + std::to_string(i))));
    b.client->Send(Message(*b.client, 300 + i, Text("b" + std::to_string(i))));
  }
  // Six packets are the peer's greeting and the five echoed messages.
  ASSERT_TRUE(a.waitPackets(6));
  ASSERT_TRUE(b.waitPackets(6));
  // A message delivered to the wrong client would turn up in this time and break the exact count.
  a.handler->pumpFor(std::chrono::milliseconds(50));
  b.handler->pumpFor(std::chrono::milliseconds(50));

  // An ASSERT in here leaves only the lambda, so b is checked even when a fails.
  auto check = [](Connection& c, const std::string& greeting, std::uint32_t base, char tag) {
    const auto packets = c.handler->packets();
    ASSERT_EQ(packets.size(), 6u);
    EXPECT_EQ(packets[0].body, Text(greeting));
    for (int i = 0; i < 5; ++i) {
      // Packet 0 is the greeting, so message i sits at 1 + i: for base 200, packets 1 to 5 have
      // ids 200 to 204 and bodies a0 to a4.
      EXPECT_EQ(packets[1 + i].id, base + static_cast<std::uint32_t>(i));
      EXPECT_EQ(packets[1 + i].body, Text(std::string(1, tag) + std::to_string(i)));
    }
    for (const auto& item : c.handler->items) {
      ASSERT_EQ(item.client, c.client.get());
      EXPECT_EQ(item.client->SocketID(), c.client->SocketID());
    }
  };
  check(a, "alpha", 200, 'a');
  check(b, "beta", 300, 'b');
}

TEST(ClientWithEchoPeer, BodiesComeBackUnchanged) {
  EchoPeer echo;
  ASSERT_TRUE(echo.ready());
  Connection conn;
  ASSERT_TRUE(conn.connect(echo.port));
  struct Case {
    std::size_t size;
    std::uint32_t wireFlag;
  };
  // 100 and 101 are the two sides of the compression threshold, 0 is a packet without a body, and
  // 70000 does not fit a 16-bit length. Noise hardly shrinks, so the flag follows from the size
  // and not from any gain.
  const Case cases[] = {{0, 0}, {100, 0}, {101, 1}, {70000, 1}};
  std::uint32_t id = 400;
  for (const auto& c : cases) {
    // The id is also the seed, so each body differs and can be rebuilt from the id of the packet
    // that returns.
    conn.client->Send(Message(*conn.client, id, Noise(c.size, id)));
    ++id;
  }
  ASSERT_TRUE(conn.waitPackets(4));
  const auto packets = conn.handler->packets();
  id = 400;
  for (std::size_t i = 0; i < 4; ++i, ++id) {
    SCOPED_TRACE(cases[i].size);
    EXPECT_EQ(packets[i].id, id);
    EXPECT_EQ(packets[i].error, 0);
    EXPECT_EQ(packets[i].body, Noise(cases[i].size, id));
    // What the peer echoed is what went on the wire: compressed above 100 bytes.
    EXPECT_EQ(packets[i].compressFlag, cases[i].wireFlag);
  }
  EXPECT_EQ(conn.client->SendSeqId(), 4u);
}

TEST(ClientWithEchoPeer, PacketsQueuedBeforeConnectingAreDropped) {
  EchoPeer echo;
  ASSERT_TRUE(echo.ready());
  Connection conn;
  auto early = Message(*conn.client, 500, Text("early"));
  // True does not mean sent: without a connection the packet is accepted and numbered, and
  // connecting later discards it.
  EXPECT_TRUE(conn.client->Send(early));
  EXPECT_EQ(early->Header()->GetSeqNum(), 1u);
  ASSERT_TRUE(conn.connect(echo.port));
  auto late = Message(*conn.client, 501, Text("late"));
  conn.client->Send(late);
  // The dropped packet keeps its number, so this one gets 2 and not 1.
  EXPECT_EQ(late->Header()->GetSeqNum(), 2u);
  ASSERT_TRUE(conn.waitPackets(1));
  // Leaves time for the early packet to come back as well, if it had been sent after all.
  conn.handler->pumpFor(std::chrono::milliseconds(50));
  const auto packets = conn.handler->packets();
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].id, 501u);
  EXPECT_FALSE(conn.client->Send(nullptr));
}

TEST(ClientWithEchoPeer, CloseAndReconnect) {
  EchoPeer echo;
  ASSERT_TRUE(echo.ready());
  Connection conn;
  auto& h = *conn.handler;
  ASSERT_TRUE(conn.connect(echo.port));
  const auto firstId = conn.client->SocketID();
  EXPECT_TRUE(conn.client->isConnected());

  // Connecting again closes the old connection first.
  conn.client->AsycConnect("127.0.0.1", echo.port);
  EXPECT_NE(conn.client->SocketID(), firstId);
  // Waits for a count, because the CONNECT of the first connection is already recorded and a
  // search for one would succeed at once.
  ASSERT_TRUE(h.pumpUntil([&] { return h.events().size() >= 3; }));
  auto events = h.events();
  EXPECT_EQ(events[1].id, kClose);
  EXPECT_EQ(events[1].error, 0);
  EXPECT_EQ(events[2].id, kConnect);
  conn.client->Send(Message(*conn.client, 600, Text("again")));
  ASSERT_TRUE(conn.waitPackets(1));
  EXPECT_EQ(conn.client->SendSeqId(), 1u);

  conn.client->Close();
  // The state changes within Close itself; the matching event is only seen after pumping.
  EXPECT_FALSE(conn.client->isConnected());
  ASSERT_TRUE(h.pumpUntil([&] { return h.events().size() >= 4; }));
  h.pumpFor(std::chrono::milliseconds(50));
  // The earlier list was taken before the close, so it is fetched anew.
  events = h.events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[3].id, kClose);
  EXPECT_EQ(events[3].error, 0);
  conn.client->Close();  // closing again reports nothing
  h.pumpFor(std::chrono::milliseconds(20));
  EXPECT_EQ(h.events().size(), 4u);
}

// A Close while the connect is still in flight cancels it, although the handshake is already
// done on the wire: the peer sees the connection go, the handler hears CLOSE(0) and never
// CONNECT, and the client connects again afterwards.
TEST(ClientWithBarePeer, CloseWhileConnectingCancelsTheConnect) {
  lhtest::LoopbackListener peer;
  ASSERT_NE(peer.port(), 0);
  Connection conn;
  auto& h = *conn.handler;
  {
    // While this object lives the network threads cannot run the connect's completion, so Close is
    // certain to come first. The inner block ends the hold; the cancellation can only be reported
    // after that.
    lhtest::NetworkThreadsHeld held;
    conn.client->AsycConnect("127.0.0.1", peer.port());
    // The operating system finishes the handshake by itself, so the peer can accept although the
    // client's threads are held.
    ASSERT_TRUE(peer.accept(std::chrono::seconds(5)));
    conn.client->Close();
  }
  EXPECT_TRUE(peer.seesClose(std::chrono::seconds(5)));
  EXPECT_FALSE(conn.client->isConnected());
  ASSERT_TRUE(h.pumpUntil([&] { return !h.events().empty(); }));
  conn.client->Close();  // nothing left to close
  h.pumpFor(std::chrono::milliseconds(50));
  std::vector<std::pair<std::uint32_t, std::int32_t>> events;
  for (const auto& e : h.events()) events.emplace_back(e.id, e.error);
  EXPECT_EQ(events, (std::vector<std::pair<std::uint32_t, std::int32_t>>{{kClose, 0}}));

  conn.client->AsycConnect("127.0.0.1", peer.port());
  ASSERT_TRUE(h.pumpUntil([&] { return h.hasEvent(Event::Type::CONNECT, 0); }));
  EXPECT_TRUE(conn.client->isConnected());
}

TEST(ClientWithEchoPeer, KeyExchangeRequestReplacesConnect) {
  EchoPeer echo;
  ASSERT_TRUE(echo.ready());
  Connection conn;
  // Set before connecting, since the request is the first thing to go out on the new connection.
  conn.client->IsNeedExchangeKey = true;
  conn.client->AsycConnect("127.0.0.1", echo.port);
  // The echo of the first packet on the wire: id 2, error 0, flag 0, empty body.
  ASSERT_TRUE(conn.waitPackets(1));
  // Conn.connect() would not do in this test: it waits for an event, and none comes. The extra
  // time would reveal a late CONNECT.
  conn.handler->pumpFor(std::chrono::milliseconds(50));
  const auto packets = conn.handler->packets();
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0].id, Client::CLIENT_KEY_MESSAGE_REQUEST_ID);
  EXPECT_EQ(packets[0].error, 0);
  EXPECT_EQ(packets[0].compressFlag, 0u);
  EXPECT_TRUE(packets[0].body.empty());
  EXPECT_TRUE(conn.handler->events().empty());
}

// Bodies are compressed by the thread that sends them, before the write path. A body that
// cannot be compressed is still a send error and a close there: it never goes out raw, and
// the packets behind it never go out on that connection.
TEST(ClientWithEchoPeer, ABodyThatCannotBeCompressedIsASendErrorAndAClose) {
  struct Uncompressible : Core::Net::PackageEx {
    // Atomic because the sending thread and a network thread both call encode.
    std::atomic<int> tries{0};
    bool encode() override {
      ++tries;
      throw std::runtime_error("gzip compression of the body failed");
    }
  };
  EchoPeer echo;
  ASSERT_TRUE(echo.ready());
  Connection conn;
  ASSERT_TRUE(conn.connect(echo.port));
  auto& h = *conn.handler;
  lhtest::LogCapture log;
  auto bad = std::make_shared<Uncompressible>();
  bad->SetMessageID(700);
  bad->SetErrorID(0);
  // 500 bytes is above the 100 byte threshold, so this body is due for compression.
  bad->SetData(Noise(500, 7));
  // Send still returns true; the failure reaches the handler as events, not through the return
  // value.
  EXPECT_TRUE(conn.client->Send(bad));
  conn.client->Send(Message(*conn.client, 701, Text("behind it")));
  // The three are CONNECT, the send error and the CLOSE.
  ASSERT_TRUE(h.pumpUntil([&] { return h.events().size() >= 3; }));
  h.pumpFor(std::chrono::milliseconds(50));
  const auto events = h.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].id, kError);
  EXPECT_EQ(events[1].error, Core::Net::NETERROR_SEND);
  EXPECT_EQ(events[2].id, kClose);
  EXPECT_EQ(events[2].error, 0);
  // The echo peer returns whatever it gets, so an empty list shows that neither the bad packet nor
  // the one behind it went out.
  EXPECT_TRUE(h.packets().empty());
  EXPECT_FALSE(conn.client->isConnected());
  // Tried by the sender and again by the write path, which is where the failure counts.
  EXPECT_EQ(bad->tries.load(), 2);
  EXPECT_TRUE(log.has("[Client StartWrite] 消息发送异常:gzip compression of the body failed"));
}

TEST(ClientConnect, RefusedConnectReportsOneConnectionError) {
  lhtest::LogCapture log;
  // A port with no listener on it, so the loopback connect is refused.
  const int port = lhtest::freeLoopbackPort();
  Connection conn;
  conn.client->AsycConnect("127.0.0.1", port);
  auto& h = *conn.handler;
  ASSERT_TRUE(h.pumpUntil([&] { return !h.events().empty(); }));
  h.pumpFor(std::chrono::milliseconds(50));
  const auto events = h.events();
  // No CLOSE follows the error, because no connection was ever open.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, kError);
  EXPECT_EQ(events[0].error, Core::Net::NETERROR_CONNECTION);
  EXPECT_EQ(events[0].client, conn.client.get());
  EXPECT_TRUE(log.contains("[Client ConnectCallBack] ConnectCallBackException:"));
  EXPECT_FALSE(conn.client->isConnected());
}

TEST(ClientConnect, BadAddressIsOnlyLogged) {
  lhtest::LogCapture log;
  Connection conn;
  // 70000 is beyond the highest port, 65535. The result is true even so, and a caller cannot tell
  // from it whether an attempt was started.
  EXPECT_TRUE(conn.client->AsycConnect("127.0.0.1", 70000));
  EXPECT_TRUE(conn.client->AsycConnect("not an address", 80));
  conn.handler->pumpFor(std::chrono::milliseconds(50));
  // In contrast to a refused connect, the handler hears nothing at all here, so a game waiting for
  // an event would keep waiting.
  EXPECT_TRUE(conn.handler->items.empty());
  EXPECT_TRUE(log.contains("[Client AsycConnect] AsycConnectException:"));
  // The blocking variant does report failure through its result.
  EXPECT_FALSE(conn.client->Connect("127.0.0.1", lhtest::freeLoopbackPort()));
  EXPECT_TRUE(log.contains("[Client Connect] ConnectException:"));
}
