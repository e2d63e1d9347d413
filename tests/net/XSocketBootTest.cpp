// A booted game with the socket, util and "pb" registrations: its sockets are delivered by the
// frame loop before "update_lua", and it can require "pb".
#include <gtest/gtest.h>

#include <lua.hpp>
#include <memory>
#include <string>

#include "net/IoPool.h"
#include "net/XSocketManager.h"
#include "net/XSocketWaper.h"
#include "script/Bytes.h"
#include "tests/boot/HostFixture.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TempDir.h"

namespace {

// Boots a whole game for each test. Scripts given to game() run as its entry, and globalSocket
// fetches a socket that such a script left in a global, so that C++ can watch its client.
class BootedGame : public hosttest::HostTest {
 protected:
  // The standard game with its configuration pointing at loopback only, so that no update
  // check of a later boot can reach beyond this machine.
  void game(const std::string& entry) {
    standardGame(entry);
    module(app, "HotConfig.lu",
           "_h_c_ = {h='127.0.0.1:9', h_m='127.0.0.1:9', d='g1', u='http://127.0.0.1:9/inst'}\n"
           "_t_s_ = {f_id='F', a_to='A', h_id='H', isDebug=false}\n"
           "_GAME_ID = 'gid' _GAME_CHANNEL = 'chan'\n");
  }
  void TearDown() override {
    // existing() returns null when no manager was made, so a test without sockets does not create
    // one here. Clients are forgotten before the base class takes the host down.
    if (auto m = XSocket::XSocketManager::existing()) m->clearInfo();
    HostTest::TearDown();
  }
  static std::shared_ptr<XSocket::XSocketWaper> globalSocket(const char* name) {
    lua_State* L = rt().state();
    lua_getglobal(L, name);
    // The shared pointer is copied out before the pop, so the socket stays alive for the caller
    // and the Lua stack ends as it began.
    auto s = script::Stack<std::shared_ptr<XSocket::XSocketWaper>>::get(L, -1);
    lua_pop(L, 1);
    return s;
  }
};

TEST_F(BootedGame, SocketCallbacksRunAtTheStartOfTheFrameBeforeUpdateLua) {
  ASSERT_EQ(Core::Net::IoPool::Threads(), 1);
  lhtest::PeerProcess peer({"python3", LH_NET_PEERS "/game_server.py", "greet", "welcome"});
  const std::string line = peer.waitForLine("PORT ");
  ASSERT_FALSE(line.empty());
  game(R"(
    sock = XSocketWaper.createXSocket()
    sock:set_listener(function(id) calls[#calls + 1] = 'conn' end,
                      function(id) calls[#calls + 1] = 'close' end,
                      function(id) calls[#calls + 1] = 'err' end)
    sock:set_on_receive(function(msg, err, body) calls[#calls + 1] = msg .. ':' .. body end)
  )");
  boot();
  ASSERT_TRUE(main() && main()->isStart);
  rt().doString("calls = {} sock:asyc_connection('127.0.0.1', " + line.substr(5) + ")");
  auto sock = globalSocket("sock");
  ASSERT_TRUE(sock && sock->client());
  // Wait until the connect and the greeting are both queued, then run two frames.
  ASSERT_TRUE(lhtest::pumpUntil([&] { return sock->client()->ReceiveSeqId() >= 1; }, [] {}));
  ASSERT_EQ(sock->client()->ReceiveSeqId(), 1u);
  // Deterministic: the socket joins the delivery at once and its connect is handed over in the
  // next frame, before that frame's "update_lua".
  frame();
  frame();
  EXPECT_EQ(calls(), "100:welcome conn u0.0333 l u0.0333 l");
}

TEST_F(BootedGame, RequiresPbAndRoundTripsAMessage) {
  // A failed load returns its reason as the result, so the comparison at the end prints it. The
  // encoded item is turned into hex to make its exact bytes visible.
  game(R"(
    local pb = require 'pb'
    function roundtrip(desc)
      local ok, why = pb.load(desc)
      if not ok then return 'load failed: ' .. tostring(why) end
      local item = pb.encode('game.Item', {id = 7, count = 3})
      local bytes = pb.encode('game.Player', {uid = 5, name = 'ann', bag = {{id = 7, count = 3}},
                                              pos = {x = 1, y = 2}})
      local p = pb.decode('game.Player', bytes)
      return item:gsub('.', function(c) return string.format('%02x', c:byte()) end) ..
             ' ' .. p.uid .. ' ' .. p.name .. ' ' .. #p.bag .. ' ' .. p.bag[1].id .. ' ' ..
             p.bag[1].count .. ' ' .. string.format('%g %g', p.pos.x, p.pos.y)
    end
  )");
  boot();
  ASSERT_TRUE(main() && main()->isStart) << main()->enterFailure().value_or("");
  // The set is binary, so it is passed as script::Bytes.
  auto r =
      rt().callGlobal("roundtrip", script::Bytes(lhtest::readFile(LH_PB_FIXTURES "/game.desc")));
  ASSERT_TRUE(r.ok) << r.error;
  // In 08071003, 08 is the tag of field 1 as a varint and 07 its value, then 10 is the tag of
  // field 2 and 03 its value. The rest is uid, name, bag size, the item's id and count, and the
  // position.
  EXPECT_EQ(r.text().value_or(""), "08071003 5 ann 1 7 3 1 2");
}

}  // namespace
