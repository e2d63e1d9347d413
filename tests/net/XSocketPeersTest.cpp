// Script sockets against real loopback peers: tests/peers/game_server.py and socat echo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoopbackListener.h"
#include "XSocketScriptFixture.h"
#include "net/IoPool.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/PeerProcess.h"

using lhtest::PeerProcess;
using sockettest::ScriptSocketTest;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

std::vector<std::string> GameArgs(std::vector<std::string> rest) {
  std::vector<std::string> argv = {"python3", LH_NET_PEERS "/game_server.py"};
  argv.insert(argv.end(), rest.begin(), rest.end());
  return argv;
}

int StartGamePeer(PeerProcess& peer) {
  const std::string line = peer.waitForLine("PORT ");
  return line.empty() ? 0 : std::stoi(line.substr(5));
}

// socat echoing every connection back to itself.
struct EchoPeer {
  int port = lhtest::freeLoopbackPort();
  PeerProcess process{{"socat", "-d", "-d",
                       "TCP4-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
                       "PIPE"}};
  bool ready() { return process.waitForLine("listening on") != ""; }
};

// The frame-order checks below read "queued" from the client's receive count; with one
// network thread a connect's CONNECT is queued before any packet of that connection is cut.
class ScriptSocketPeers : public ScriptSocketTest {
 protected:
  void SetUp() override {
    ScriptSocketTest::SetUp();
    ASSERT_EQ(Core::Net::IoPool::Threads(), 1);
  }
  std::string id(const std::string& name) {
    return run("return tostring(sockets." + name + ".socketID)");
  }
};

TEST_F(ScriptSocketPeers, TwoSocketsOnTwoServersSeeOnlyTheirOwnMessagesAndIds) {
  PeerProcess peerA(GameArgs({"greet", "alpha"}));
  PeerProcess peerB(GameArgs({"greet", "beta"}));
  const int portA = StartGamePeer(peerA);
  const int portB = StartGamePeer(peerB);
  ASSERT_NE(portA, 0);
  ASSERT_NE(portB, 0);

  // B is opened from A's connection callback: a registration made during delivery.
  run("PORT_A, PORT_B = " + std::to_string(portA) + ", " + std::to_string(portB) + R"(
    local b = open('B')
    local a = open('A')
    a:set_listener(function(id)
                     rec('A conn ' .. id)
                     b:asyc_connection('127.0.0.1', PORT_B)
                   end,
                   function(id) rec('A close ' .. id) end,
                   function(id) rec('A err ' .. id) end)
    a:asyc_connection('127.0.0.1', PORT_A)
  )");
  ASSERT_TRUE(frameUntil("#log > 0 and sockets.B.socketID ~= 0"));
  const std::string after =
      "function(p) for _, l in ipairs(log) do if l:find(p, 1, true) then "
      "return true end end return false end";
  run("has = " + after);
  ASSERT_TRUE(frameUntil("has('A recv 100') and has('B recv 100') and has('B conn')"));

  run("sockets.A:send(200, 'to-alpha') sockets.B:send(201, 'to-beta')");
  ASSERT_TRUE(frameUntil("has('A recv 200') and has('B recv 201')"));
  framesFor(std::chrono::milliseconds(100));  // nothing further arrives

  const std::string a = id("A"), b = id("B");
  EXPECT_NE(a, "0");
  EXPECT_NE(b, "0");
  EXPECT_NE(a, b);
  EXPECT_THAT(calls("A "),
              UnorderedElementsAre("A conn " + a, "A recv 100 0 alpha", "A recv 200 0 to-alpha"));
  EXPECT_THAT(calls("B "),
              UnorderedElementsAre("B conn " + b, "B recv 100 0 beta", "B recv 201 0 to-beta"));
}

TEST_F(ScriptSocketPeers, AGreetingQueuedWithTheConnectReachesTheScriptFirst) {
  PeerProcess peer(GameArgs({"greet", "hello"}));
  const int port = StartGamePeer(peer);
  ASSERT_NE(port, 0);
  auto socket = hostSocket("G");
  run("sockets.G:asyc_connection('127.0.0.1', " + std::to_string(port) + ")");
  // Both the connect and the greeting wait in the queue before any frame runs.
  ASSERT_TRUE(waitQueued(*socket, 1));

  // Deterministic: the client joins the manager at once, and the connect is handed over in
  // the next frame, with what came with it.
  frame();
  frame();
  const std::string g = id("G");
  EXPECT_EQ(g, std::to_string(socket->client()->SocketID()));
  EXPECT_THAT(log(), ElementsAre("F1", "G recv 100 0 hello", "G conn " + g, "F2"));
}

TEST_F(ScriptSocketPeers, PacketsComeBeforeEventsAndCloseSocketIsHeardNextFrame) {
  EchoPeer echo;
  ASSERT_TRUE(echo.ready());
  auto socket = hostSocket("E");
  run("sockets.E:asyc_connection('127.0.0.1', " + std::to_string(echo.port) + ")");
  ASSERT_TRUE(frameUntil("#log > 0 and log[#log]:find('E conn') ~= nil"));
  const std::string e = id("E");

  // As a per-frame script would: send, and close once the echo is back but not yet seen.
  run("sockets.E:send(7, 'ping')");
  ASSERT_TRUE(waitQueued(*socket, 1));
  // Closing spends the object: callbacks given afterwards are not taken.
  run("sockets.E:closeSocket() "
      "sockets.E:set_listener(nil, function(id) rec('late close') end, nil) "
      "sockets.E:set_on_receive(function() rec('late receive') end)");
  const std::size_t before = log().size();
  frame();
  auto lines = log();
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
  EXPECT_THAT(lines, ElementsAre("F" + std::to_string(frames), "E recv 7 0 ping", "E close " + e));

  // The object is spent: it neither reconnects nor sends, and nothing more is heard.
  run("sockets.E:asyc_connection('127.0.0.1', " + std::to_string(echo.port) +
      ") sockets.E:send(8, 'late')");
  EXPECT_EQ(id("E"), e);
  EXPECT_EQ(socket->client(), nullptr);
  framesFor(std::chrono::milliseconds(150));
  EXPECT_THAT(calls(), ElementsAre("E conn " + e, "E recv 7 0 ping", "E close " + e));
}

// closeSocket before the connect has completed for the client: the connection the peer has
// already accepted goes, and the script hears on_close (never on_connection), as it would for
// a connected socket.
TEST_F(ScriptSocketPeers, CloseSocketWhileConnectingClosesTheConnectionAndIsHeard) {
  lhtest::LoopbackListener peer;
  ASSERT_NE(peer.port(), 0);
  {
    lhtest::NetworkThreadsHeld held;
    run("open('P'):asyc_connection('127.0.0.1', " + std::to_string(peer.port()) + ")");
    ASSERT_TRUE(peer.accept(std::chrono::seconds(5)));
    run("sockets.P:closeSocket()");
  }
  EXPECT_TRUE(peer.seesClose(std::chrono::seconds(5)));
  ASSERT_TRUE(frameUntil("#log > 0 and log[#log]:find('P close') ~= nil"));
  framesFor(std::chrono::milliseconds(150));
  EXPECT_THAT(calls(), ElementsAre("P close " + id("P")));
}

TEST_F(ScriptSocketPeers, ARefusedConnectReachesOnErrorOnly) {
  lhtest::LogCapture captured;
  const int port = lhtest::freeLoopbackPort();
  run("open('R'):asyc_connection('127.0.0.1', " + std::to_string(port) + ")");
  ASSERT_TRUE(frameUntil("#log > 0 and log[#log]:find('R err') ~= nil"));
  framesFor(std::chrono::milliseconds(150));
  const std::string r = id("R");
  EXPECT_NE(r, "0");
  EXPECT_THAT(calls(), ElementsAre("R err " + r));
  EXPECT_TRUE(captured.has("socket错误 Event.Type.ERROR 抛给lua" + r));
}

TEST_F(ScriptSocketPeers, BodiesComeBackUnchangedThroughAnEchoPeer) {
  EchoPeer echo;
  ASSERT_TRUE(echo.ready());
  // Around the compression threshold (100 uncompressed, 101 gzip) and beyond 64 KiB.
  const std::vector<int> sizes = {0, 100, 101, 70000};
  run(R"(
    sent = {}
    function noise(n, x)
      local t = {}
      for i = 1, n do x = (x * 1103515245 + 12345) % 2147483648 t[i] = string.char(x % 256) end
      return table.concat(t)
    end
    local s = open('S')
    s:set_on_receive(function(msg, err, body)
      rec('S recv ' .. msg .. ' ' .. err .. ' ' .. #body .. ' ' .. tostring(body == sent[msg]))
    end)
    s:asyc_connection('127.0.0.1', )" +
      std::to_string(echo.port) + ")");
  ASSERT_TRUE(frameUntil("#log > 0 and log[#log]:find('S conn') ~= nil"));
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const int n = sizes[i];
    const std::string msg = std::to_string(300 + i);
    run("sent[" + msg + "] = noise(" + std::to_string(n) + ", " + msg + ") sockets.S:send(" + msg +
        ", sent[" + msg + "])");
    expected.push_back("S recv " + msg + " 0 " + std::to_string(n) + " true");
  }
  // A nil body goes out as an empty one.
  run("sent[9] = '' sockets.S:send(9, nil)");
  expected.push_back("S recv 9 0 0 true");
  ASSERT_TRUE(frameUntil("#log > 0 and log[#log]:find('S recv 9 ') ~= nil"));
  auto got = calls("S recv");
  EXPECT_EQ(got, expected);
}

TEST_F(ScriptSocketPeers, AFailingCallbackIsLoggedAndDeliveryGoesOn) {
  lhtest::LogCapture captured;
  EchoPeer echo;
  ASSERT_TRUE(echo.ready());
  auto socket = hostSocket("X");
  run(R"(
    sockets.X:set_on_receive(function(msg, err, body)
      rec('X recv ' .. body)
      if body == 'bad' then error('callback broke on ' .. body) end
    end)
    sockets.X:asyc_connection('127.0.0.1', )" +
      std::to_string(echo.port) + ")");
  ASSERT_TRUE(frameUntil("#log > 0 and log[#log]:find('X conn') ~= nil"));
  run("sockets.X:send(1, 'bad') sockets.X:send(2, 'good')");
  ASSERT_TRUE(waitQueued(*socket, 2));
  frame();
  EXPECT_THAT(calls("X recv"), ElementsAre("X recv bad", "X recv good"));
  EXPECT_TRUE(captured.contains("callback broke on bad"));
}

TEST_F(ScriptSocketPeers, AReconnectGetsANewIdAndEachPacketOnce) {
  EchoPeer echo;
  ASSERT_TRUE(echo.ready());
  const std::string port = std::to_string(echo.port);
  run("open('C'):asyc_connection('127.0.0.1', " + port + ")");
  ASSERT_TRUE(frameUntil("#log > 0 and log[#log]:find('C conn') ~= nil"));
  const std::string first = id("C");

  // The same object connects again: a new id, and the client sits in the manager twice.
  run("sockets.C:asyc_connection('127.0.0.1', " + port + ")");
  const std::string second = id("C");
  EXPECT_NE(second, first);
  ASSERT_TRUE(frameUntil("log[#log]:find('C conn " + second + "') ~= nil"));
  run("sockets.C:send(3, 'again')");
  ASSERT_TRUE(frameUntil("log[#log]:find('C recv 3') ~= nil"));
  framesFor(std::chrono::milliseconds(150));
  EXPECT_THAT(calls("C recv"), ElementsAre("C recv 3 0 again"));
  EXPECT_THAT(calls("C conn"), ElementsAre("C conn " + first, "C conn " + second));
}

}  // namespace
