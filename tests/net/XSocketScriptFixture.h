#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "host/AppConst.h"
#include "host/Subsystems.h"
#include "net/NetBindings.h"
#include "net/XSocketManager.h"
#include "net/XSocketWaper.h"
#include "script/Runtime.h"
#include "tests/support/PumpUntil.h"

namespace sockettest {

// Script code every test starts with: `open(name)` makes a socket object whose four
// callbacks append "<name> conn|close|err <socket id>" and "<name> recv <msg> <err> <body>"
// to `log`; the test appends "F<n>" before each frame's socket step.
inline constexpr const char* kPrelude = R"(
  log = {}
  sockets = {}
  function rec(line) log[#log + 1] = line end
  function open(name, s)
    s = s or XSocketWaper.createXSocket()
    sockets[name] = s
    s:set_listener(function(id) rec(name .. ' conn ' .. id) end,
                   function(id) rec(name .. ' close ' .. id) end,
                   function(id) rec(name .. ' err ' .. id) end)
    s:set_on_receive(function(msg, err, body)
      rec(name .. ' recv ' .. msg .. ' ' .. err .. ' ' .. body)
    end)
    return s
  end
)";

// The frame step the net record places before "update_lua".
inline const FrameStep* socketStep() {
  auto& subsystems = Subsystems::linked();
  if (subsystems.start()) return nullptr;
  const SubsystemRecord* net = subsystems.find("net");
  if (!net) return nullptr;
  for (const auto& step : net->frame)
    if (step.place == FramePlace::BeforeScripts) return &step;
  return nullptr;
}

// A runtime with the socket publisher, stepped frame by frame through the frame loop's
// socket step while the network threads work.
class ScriptSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    AppConst::reset();
    publishNet(rt);
    run(kPrelude);
  }

  void TearDown() override {
    rt.doString("for _, s in pairs(sockets or {}) do s:closeSocket() end", "=teardown");
    if (auto m = XSocket::XSocketManager::existing()) m->clearInfo();
    engine::Engine::reset();
    AppConst::reset();
  }

  std::string run(const std::string& code) {
    auto r = rt.doString(code, "=test");
    EXPECT_TRUE(r.ok) << r.error << "\n" << code;
    return r.text().value_or("");
  }

  // A socket object made on the host side, also reachable from the script as `name`.
  std::shared_ptr<XSocket::XSocketWaper> hostSocket(const std::string& name) {
    auto s = XSocket::XSocketWaper::createXSocket();
    rt.setGlobal("tmp_socket", s);
    run("open('" + name + "', tmp_socket) tmp_socket = nil");
    return s;
  }

  // One engine frame (what is due at its start, such as a connect's hand-over), then the
  // socket step.
  void frame() {
    engine::Engine::instance().step(1.0 / 30);
    run("rec('F" + std::to_string(++frames) + "')");
    const FrameStep* step = socketStep();
    ASSERT_NE(step, nullptr) << "the net record has the socket bridge's frame step";
    step->run();
  }

  // Frames until the Lua expression is true.
  bool frameUntil(const std::string& condition) {
    return lhtest::pumpUntil(
        [&] {
          auto r = rt.doString("return " + condition, "=condition");
          return r.ok && r.boolean();
        },
        [this] { frame(); });
  }
  // Keeps running frames for a while, for checks that nothing more arrives.
  void framesFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Waits, without running frames, until the client has cut `n` packets: they are then
  // in its handler's queue.
  static bool waitQueued(const XSocket::XSocketWaper& s, std::uint32_t n) {
    return lhtest::pumpUntil([&] { return s.client() && s.client()->ReceiveSeqId() >= n; }, [] {});
  }

  static bool waitConnected(const XSocket::XSocketWaper& s) {
    return lhtest::pumpUntil([&] { return s.client() && s.client()->isConnected(); }, [] {});
  }

  // The script's log lines.
  std::vector<std::string> log() {
    std::vector<std::string> out;
    std::istringstream in(run("return table.concat(log, '\\n')"));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // Log lines without the frame markers, optionally only those starting with `prefix`.
  std::vector<std::string> calls(const std::string& prefix = "") {
    std::vector<std::string> out;
    for (auto& l : log())
      if (l[0] != 'F' && l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  script::Runtime rt;
  int frames = 0;
};

}  // namespace sockettest
