// Deterministic runs against real loopback peers: a connect's outcome and the reply to each
// packet sent reach the script at the same frame on every run, however slow the peer is.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "XSocketScriptFixture.h"
#include "engine/Application.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/PeerProcess.h"

using lhtest::PeerProcess;
using sockettest::ScriptSocketTest;

namespace {

// tests/peers/game_server.py answering every packet `delayMs` later with message id + 1.
struct ReplyPeer {
  explicit ReplyPeer(int delayMs)
      : process({"python3", LH_NET_PEERS "/game_server.py", "reply", std::to_string(delayMs)}) {
    const std::string line = process.waitForLine("PORT ");
    port = line.empty() ? 0 : std::stoi(line.substr(5));
  }
  PeerProcess process;
  int port = 0;
};

// A listener that never accepts, its queue held full by one connection of its own: a connect to
// it stays pending, as to a host that drops the handshake.
struct FullListener {
  FullListener() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(listener, 0) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    filler = ::socket(AF_INET, SOCK_STREAM, 0);
    if (filler < 0 || ::connect(filler, reinterpret_cast<sockaddr*>(&addr), len) != 0) return;
    port = ntohs(addr.sin_port);
  }
  ~FullListener() {
    if (filler >= 0) ::close(filler);
    if (listener >= 0) ::close(listener);
  }
  FullListener(const FullListener&) = delete;
  FullListener& operator=(const FullListener&) = delete;
  int listener = -1;
  int filler = -1;
  int port = 0;
};

class DeterministicSockets : public ScriptSocketTest {
 protected:
  // Runs `frameCount` frames and returns the script's log, frame markers included.
  std::vector<std::string> runFrames(int frameCount) {
    for (int i = 0; i < frameCount; ++i) frame();
    return log();
  }
};

// The socket ids differ from run to run only by the counter: the log names them "<id>".
std::vector<std::string> withoutIds(std::vector<std::string> lines) {
  for (auto& l : lines) {
    const auto space = l.find_last_of(' ');
    if (l.find(" conn ") != std::string::npos || l.find(" err ") != std::string::npos ||
        l.find(" close ") != std::string::npos)
      l = l.substr(0, space) + " <id>";
  }
  return lines;
}

}  // namespace

// A connect asked between frames reaches on_connection (a listening peer) or on_error (nobody
// listening) exactly `engine.peerWorkFrames` frames later, the same on every run.
TEST_F(DeterministicSockets, AConnectsOutcomeArrivesAtASetFrame) {
  struct Case {
    const char* label;
    bool listening;
    int peerFrames;  // 0: the default
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"connect, default", true, 0, {"F1", "A conn <id>", "F2", "F3"}},
      {"connect, 3 frames", true, 3, {"F1", "F2", "F3", "A conn <id>", "F4"}},
      {"refused, default", false, 0, {"F1", "A err <id>", "F2", "F3"}},
      {"refused, 2 frames", false, 2, {"F1", "F2", "A err <id>", "F3"}},
  };
  for (const Case& c : cases) {
    for (int runNo = 0; runNo < 3; ++runNo) {
      SCOPED_TRACE(std::string(c.label) + " run " + std::to_string(runNo));
      TearDown();
      SetUp();
      frames = 0;
      if (c.peerFrames > 0)
        engine::Application::configure({{"engine.peerWorkFrames", c.peerFrames}});
      std::unique_ptr<ReplyPeer> peer;
      int port = lhtest::freeLoopbackPort();
      if (c.listening) {
        peer = std::make_unique<ReplyPeer>(0);
        ASSERT_NE(peer->port, 0);
        port = peer->port;
      }
      run("open('A'):asyc_connection('127.0.0.1', " + std::to_string(port) + ")");
      int markers = 0;
      for (const auto& line : c.expected) markers += line[0] == 'F';
      EXPECT_EQ(withoutIds(runFrames(markers)), c.expected);
    }
  }
}

// A peer that takes 80 ms over each answer: every reply reaches the script in the frame after
// the one its request was sent in, however many requests a frame sends, and nothing waits in
// frames without a request. Three runs give the same log.
TEST_F(DeterministicSockets, RepliesToWhatAFrameSentArriveInTheNextFrame) {
  std::vector<std::string> first;
  for (int runNo = 0; runNo < 3; ++runNo) {
    SCOPED_TRACE("run " + std::to_string(runNo));
    TearDown();
    SetUp();
    frames = 0;
    ReplyPeer peer(80);
    ASSERT_NE(peer.port, 0);
    run("a = open('A') a:asyc_connection('127.0.0.1', " + std::to_string(peer.port) + ")");
    frame();  // F1: connected
    run("a:send(10, 'one')");
    frame();  // F2: the reply to 'one'
    frame();  // F3: nothing was sent
    run("a:send(20, 'two') a:send(30, 'three')");
    frame();  // F4: both replies
    const std::vector<std::string> got = withoutIds(log());
    const std::vector<std::string> expected = {"F1",
                                               "A conn <id>",
                                               "F2",
                                               "A recv 11 0 one",
                                               "F3",
                                               "F4",
                                               "A recv 21 0 two",
                                               "A recv 31 0 three"};
    EXPECT_EQ(got, expected);
    if (runNo == 0) first = got;
    EXPECT_EQ(got, first);
  }
}

// A peer slower than `socket.replyWaitMs`: the frame stops waiting, and the reply comes later.
TEST_F(DeterministicSockets, AReplySlowerThanTheWaitIsNotWaitedFor) {
  engine::Application::configure({{"socket", {{"replyWaitMs", 30}}}});
  ReplyPeer peer(1500);
  ASSERT_NE(peer.port, 0);
  run("a = open('A') a:asyc_connection('127.0.0.1', " + std::to_string(peer.port) + ")");
  frame();
  run("a:send(10, 'late')");
  frame();
  EXPECT_EQ(calls("A recv"), std::vector<std::string>{});
  EXPECT_TRUE(frameUntil("#log > 0 and log[#log] == 'A recv 11 0 late'"));
}

// A connect that never completes holds its frame for the connect's bound only, and then fails
// there with on_error; its late completion, if any, is never heard.
TEST_F(DeterministicSockets, AConnectThatNeverCompletesFailsAtItsFrame) {
  FullListener blackhole;
  ASSERT_NE(blackhole.port, 0);
  run("open('A'):asyc_connection('127.0.0.1', " + std::to_string(blackhole.port) + ")");
  EXPECT_EQ(withoutIds(runFrames(3)), (std::vector<std::string>{"F1", "A err <id>", "F2", "F3"}));
}
