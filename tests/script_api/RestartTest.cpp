#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/GameObject.h"
#include "host/XCallbackLuaManager.h"
#include "tests/boot/HostFixture.h"

namespace {

using hosttest::HostTest;

// The scripts restart the game from their own update: the objects named are destroyed, the
// managers cleared, the runtime released once the script has returned, and the boot runs again.
TEST_F(HostTest, RestartDestroysTheNamedObjectsAndBootsAFreshRuntime) {
  standardGame(
      "boots = (boots or 0) + 1\n"
      "function restart() UtilsWaper.restartApp('A|B|Missing||') calls[#calls+1] = 'after' end\n");
  boot();
  ASSERT_TRUE(main()->isStart);
  auto a = engine::GameObject::create("A");
  auto b = engine::GameObject::create("B");
  auto keep = engine::GameObject::create("Keep");
  for (auto* go : {a.get(), b.get(), keep.get()}) engine::dontDestroyOnLoad(*go);
  rt().doString("left_over = 1", "=t");

  lhtest::LogCapture log;
  auto r = rt().doString("restart() return calls[#calls]", "=t");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.text(), "after");  // the script finished its call on the old runtime
  EXPECT_FALSE(main()->isStart);
  frame();  // end of frame: runtime released, update scene loaded
  frame();  // the boot frame of the update scene
  EXPECT_TRUE(a->isDestroyed());
  EXPECT_TRUE(b->isDestroyed());
  EXPECT_FALSE(keep->isDestroyed());
  ASSERT_NE(LuaEnvSingleton::current(), nullptr);
  EXPECT_FALSE(rt().doString("return left_over", "=t").integer());
  EXPECT_EQ(rt().doString("return boots", "=t").integer(), 1);
  EXPECT_TRUE(main()->isStart);
}

TEST_F(HostTest, FileReadsCallTheNamedGlobal) {
  app.write("ten.bin", "0123456789");
  standardGame(
      "function got_bytes(n) calls[#calls+1] = 'bytes ' .. n end\n"
      "function got_text(t) calls[#calls+1] = 'text ' .. t end\n");
  boot();
  rt().doString(
      "calls = {} UtilsWaper.readFileBytes('ten.bin', 'got_bytes')"
      " UtilsWaper.readFileString('ten.bin', 'got_text')",
      "=t");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (calls().find("text") == std::string::npos && std::chrono::steady_clock::now() < until) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::string c = calls();
  EXPECT_NE(c.find("bytes 10"), std::string::npos) << c;
  EXPECT_NE(c.find("text 0123456789"), std::string::npos) << c;
}

}  // namespace
