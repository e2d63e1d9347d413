// A booted game against tests/peers/hostile_game_server.py: a flood of 80 KB packets, gzip
// bombs and a reconnect loop. What is asserted is what a player would notice: nothing lost or
// reordered, "update_lua" still reached while the flood lasts, and the process's peak resident
// memory within its idle size plus what the socket settings allow it to hold.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <fstream>
#include <lua.hpp>
#include <memory>
#include <string>

#include "net/SampleHandler.h"
#include "net/XSocketManager.h"
#include "net/XSocketWaper.h"
#include "tests/boot/HostFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/PumpUntil.h"

#if defined(__SANITIZE_ADDRESS__)
// Freed blocks wait in ASan's quarantine (256 MB by default) before they are reused, which
// would read as growth; a small one keeps resident memory close to what the host holds.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=4"; }
#endif

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// Sanitizer shadow memory grows with the memory the program touches.
#if defined(__SANITIZE_THREAD__)
constexpr std::size_t kShadowFactor = 4;
#elif defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kShadowFactor = 2;
#else
constexpr std::size_t kShadowFactor = 1;
#endif
// The runtime, asio, Lua garbage between collections, thread stacks: present whatever the
// peer does.
constexpr std::size_t kSlack = 32 * kMiB;

std::size_t statusBytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1)) * 1024;
  }
  return 0;
}

// The resident size now, with the kernel's peak mark set back to it.
std::size_t resetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return statusBytes("VmRSS");
}
std::size_t peak() { return statusBytes("VmHWM"); }

class HostilePeer : public hosttest::HostTest {
 protected:
  void TearDown() override {
    if (auto m = XSocket::XSocketManager::existing()) m->clearInfo();
    HostTest::TearDown();
  }

  // Boots a game whose entry adds `entry`; its configuration points at loopback only.
  void bootGame(const std::string& entry) {
    standardGame(entry);
    module(app, "HotConfig.lu",
           "_h_c_ = {h='127.0.0.1:9', h_m='127.0.0.1:9', d='g1', u='http://127.0.0.1:9/inst'}\n"
           "_t_s_ = {f_id='F', a_to='A', h_id='H', isDebug=false}\n"
           "_GAME_ID = 'gid' _GAME_CHANNEL = 'chan'\n");
    boot();
    ASSERT_TRUE(main() && main()->isStart);
  }

  static int startPeer(lhtest::PeerProcess& peer) {
    const std::string line = peer.waitForLine("PORT ");
    return line.empty() ? 0 : std::stoi(line.substr(5));
  }

  static std::string eval(const std::string& expression) {
    auto r = rt().doString("return tostring(" + expression + ")", "=test");
    return r.ok ? r.text().value_or("") : "error: " + r.error;
  }
  static long long number(const std::string& expression) {
    auto r = rt().doString("return " + expression, "=test");
    return r.ok ? r.integer().value_or(-1) : -1;
  }
  static bool holds(const std::string& condition) {
    auto r = rt().doString("return " + condition, "=test");
    return r.ok && r.boolean();
  }

  static std::shared_ptr<XSocket::XSocketWaper> globalSocket(const char* name) {
    lua_State* L = rt().state();
    lua_getglobal(L, name);
    auto s = script::Stack<std::shared_ptr<XSocket::XSocketWaper>>::get(L, -1);
    lua_pop(L, 1);
    return s;
  }
  static std::shared_ptr<Core::Net::SampleHandler> handlerOf(const XSocket::XSocketWaper& s) {
    return std::dynamic_pointer_cast<Core::Net::SampleHandler>(s.client()->Handle());
  }
};

// The entry's receiver: checks every packet's index, length and last byte, and counts the
// packets delivered between two "update_lua" calls.
std::string floodEntry(int size) {
  return "SIZE = " + std::to_string(size) + R"(
    got = {n = 0, updates = 0, perFrame = 0, maxPerFrame = 0, errors = 0}
    function update_lua(dt)
      got.updates = got.updates + 1
      if got.perFrame > got.maxPerFrame then got.maxPerFrame = got.perFrame end
      got.perFrame = 0
    end
    sock = XSocketWaper.createXSocket()
    sock:set_listener(function(id) end, function(id) got.closed = true end,
                      function(id) got.errors = got.errors + 1 end)
    sock:set_on_receive(function(msg, err, body)
      got.perFrame = got.perFrame + 1
      if msg == 201 then got.ended = body == 'end' return end
      local i = string.unpack('<I4', body)
      local last = (i + (SIZE - 5) % 251) % 251
      if msg ~= 200 or i ~= got.n or #body ~= SIZE or body:byte(#body) ~= last then
        got.bad = got.bad or ('packet ' .. got.n .. ': id ' .. msg .. ' index ' .. i)
      end
      if got.n == 0 then got.firstUpdate = got.updates end
      got.lastUpdate = got.updates
      got.n = got.n + 1
    end)
  )";
}

TEST_F(HostilePeer, AFloodWaitsInTcpAndArrivesWholeInOrderAFewPacketsPerFrame) {
  constexpr int kPackets = 1500;
  constexpr int kSize = 80000;
  constexpr std::size_t kQueueBytes = 1 * kMiB, kFrameBytes = 256 * 1024;
  settings["socket"] = {{"queueBytes", kQueueBytes},
                        {"queuePackets", 64},
                        {"frameBytes", kFrameBytes},
                        {"framePackets", 16}};
  lhtest::PeerProcess peer({"python3", LH_NET_PEERS "/hostile_game_server.py", "flood",
                            std::to_string(kPackets), std::to_string(kSize)});
  const int port = startPeer(peer);
  ASSERT_NE(port, 0);
  bootGame(floodEntry(kSize));
  const std::size_t idle = resetPeak();

  rt().doString("sock:asyc_connection('127.0.0.1', " + std::to_string(port) + ")");
  auto sock = globalSocket("sock");
  ASSERT_TRUE(sock && sock->client());
  bool sent = false;
  auto peerDone = [&] {
    if (!sent) sent = !peer.waitForLine("SENT", std::chrono::milliseconds(5)).empty();
    return sent;
  };
  // No frame runs: the client reads until its queue is full and then stops reading.
  ASSERT_TRUE(
      lhtest::pumpUntil([&] { return sock->client()->ReceivePaused() || peerDone(); }, [] {}));
  auto handler = handlerOf(*sock);
  EXPECT_TRUE(sock->client()->ReceivePaused());
  EXPECT_LE(handler->QueuedBytes(), kQueueBytes + kSize + 8);
  EXPECT_LE(handler->QueuedPackets(), 64u);
  // 120 MB cannot fit in the loopback buffers: the peer is still held back.
  EXPECT_FALSE(peerDone());

  ASSERT_TRUE(lhtest::pumpUntil([] { return holds("got.ended ~= nil or got.bad ~= nil"); }));
  EXPECT_EQ(eval("got.bad"), "nil");
  EXPECT_EQ(number("got.n"), kPackets);
  EXPECT_EQ(eval("got.ended"), "true");
  EXPECT_EQ(number("got.errors"), 0);
  // At most as many packets per frame as the byte budget allows (the last one may overdraw
  // it), and a frame for every such batch while the flood lasts.
  const long long perFrame = kFrameBytes / (kSize + 8) + 1;
  EXPECT_LE(number("got.maxPerFrame"), perFrame);
  EXPECT_GE(number("got.lastUpdate - got.firstUpdate"), (kPackets - 1) / perFrame);

  const std::size_t held = kQueueBytes + 2 * (kSize + 8) + kFrameBytes + 2 * kSize;
  EXPECT_LE(peak(), idle + kShadowFactor * held + kSlack)
      << "idle " << idle / kMiB << " MiB, peak " << peak() / kMiB << " MiB";
}

TEST_F(HostilePeer, GzipBombsCountByTheirInflatedSizeAndOneBeyondTheCapIsRefused) {
  constexpr int kBombs = 60;
  constexpr std::size_t kInflated = 3 * kMiB, kCap = 4 * kMiB, kQueueBytes = 2 * kMiB;
  settings["socket"] = {
      {"queueBytes", kQueueBytes}, {"maxInflatedBytes", kCap}, {"frameBytes", kQueueBytes}};
  lhtest::PeerProcess peer({"python3", LH_NET_PEERS "/hostile_game_server.py", "bombs",
                            std::to_string(kBombs), std::to_string(kInflated),
                            std::to_string(kCap + kMiB)});
  const int port = startPeer(peer);
  ASSERT_NE(port, 0);
  bootGame("SIZE = " + std::to_string(kInflated) + R"(
    got = {n = 0, events = {}}
    sock = XSocketWaper.createXSocket()
    sock:set_listener(function(id) end,
                      function(id) got.events[#got.events + 1] = 'close@' .. got.n end,
                      function(id) got.events[#got.events + 1] = 'error@' .. got.n end)
    sock:set_on_receive(function(msg, err, body)
      local i = string.unpack('<I4', body)
      if msg ~= 300 or i ~= got.n or #body ~= SIZE or body:byte(#body) ~= 0 then
        got.bad = got.bad or ('packet ' .. got.n .. ': id ' .. msg .. ' index ' .. i)
      end
      got.n = got.n + 1
    end)
  )");
  lhtest::LogCapture logs;
  const std::size_t idle = resetPeak();

  rt().doString("sock:asyc_connection('127.0.0.1', " + std::to_string(port) + ")");
  auto sock = globalSocket("sock");
  ASSERT_TRUE(sock && sock->client());
  // The whole volley is a few kilobytes on the wire; only the queue bound keeps it compressed.
  ASSERT_TRUE(lhtest::pumpUntil(
      [&] { return sock->client()->ReceivePaused() || sock->client()->ReceiveSeqId() >= kBombs; },
      [] {}));
  EXPECT_TRUE(sock->client()->ReceivePaused());
  EXPECT_LE(handlerOf(*sock)->QueuedBytes(), kQueueBytes + kInflated + 8);

  ASSERT_TRUE(lhtest::pumpUntil([] { return holds("#got.events >= 2"); }));
  EXPECT_EQ(eval("got.bad"), "nil");
  // Every bomb within the cap arrives, then the one beyond it fails the connection.
  EXPECT_EQ(number("got.n"), kBombs);
  EXPECT_EQ(eval("table.concat(got.events, ' ')"),
            "error@" + std::to_string(kBombs) + " close@" + std::to_string(kBombs));
  EXPECT_TRUE(logs.contains("inflated size exceeds " + std::to_string(kCap) + " bytes"));
  EXPECT_TRUE(logs.contains("[Client ReceiveCallBack] 消息接收异常:"));

  const std::size_t held = kQueueBytes + kInflated + 2 * kCap + 2 * kInflated;
  EXPECT_LE(peak(), idle + kShadowFactor * held + kSlack)
      << "idle " << idle / kMiB << " MiB, peak " << peak() / kMiB << " MiB";
}

TEST_F(HostilePeer, AReconnectLoopOfThousandsOfSocketsRunsInConstantMemory) {
  constexpr int kRounds = 1500, kWarmUp = 100;
  lhtest::PeerProcess peer(
      {"python3", LH_NET_PEERS "/hostile_game_server.py", "reconnect", std::to_string(kRounds)});
  const int port = startPeer(peer);
  ASSERT_NE(port, 0);
  // Round n talks to the peer's connection n: on even ones the script hangs up from a
  // callback that holds the socket object itself, on odd ones the peer hangs up and the
  // script just drops the object. Either way the next round starts from on_close.
  bootGame("PORT = " + std::to_string(port) + " ROUNDS = " + std::to_string(kRounds) + R"(
    rc = {round = 0, greeted = 0, closes = 0, errors = 0, go = false}
    function update_lua(dt)
      if rc.go and rc.round < ROUNDS then rc.go = false open_next() end
    end
    function open_next()
      local n = rc.round
      rc.round = n + 1
      local s = XSocketWaper.createXSocket()
      local closed = false
      local function onclose(id)
        if closed then return end
        closed = true
        rc.closes = rc.closes + 1
        rc.go = true
      end
      local onreceive
      if n % 2 == 0 then
        onreceive = function(msg, err, body)
          if tonumber(body) == n then rc.greeted = rc.greeted + 1 end
          s:closeSocket()
        end
      else
        onreceive = function(msg, err, body)
          if tonumber(body) == n then rc.greeted = rc.greeted + 1 end
        end
      end
      s:set_listener(function(id) end, onclose, function(id) rc.errors = rc.errors + 1 end)
      s:set_on_receive(onreceive)
      s:asyc_connection('127.0.0.1', PORT)
      if n % 50 == 0 then collectgarbage() end
    end
  )");
  rt().doString("rc.go = true");
  ASSERT_TRUE(lhtest::pumpUntil([] { return number("rc.closes") >= kWarmUp; }));
  const std::size_t idle = resetPeak();
  ASSERT_TRUE(lhtest::pumpUntil([] { return holds("rc.closes >= ROUNDS or rc.errors > 0"); }));
  EXPECT_EQ(number("rc.errors"), 0);
  EXPECT_EQ(number("rc.greeted"), kRounds);
  rt().doString("collectgarbage()");
  for (int i = 0; i < 3; ++i) frame();
  auto manager = XSocket::XSocketManager::existing();
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->clients().size(), 0u);

  // The sockets dropped since the script's last collection (one in 50 rounds), each with its
  // receive buffer and asio state, whatever the number of rounds.
  const std::size_t held = 50 * 128 * 1024;
  EXPECT_LE(peak(), idle + kShadowFactor * held + kSlack)
      << "idle " << idle / kMiB << " MiB, peak " << peak() / kMiB << " MiB";
}

}  // namespace
