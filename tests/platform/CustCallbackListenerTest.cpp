/*
 * Drives the three callback methods of CustCallbackListener and compares the captured log with
 * what the installed actions did. setAction is overloaded on the action's parameters, so a lambda
 * taking no, one or two strings fills the slot of miCallback, miCallback_1 or miCallback_2. Slots
 * are tried filled, empty, throwing and replacing themselves; exceptions stay inside the callback,
 * and a slot keeps its action after a failure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CustCallbackListener.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::CustCallbackListener;

// One callback method: fire calls it, line is the exact log text, and ran is what the recording
// action writes, such as "2:uid7,sess9" for two strings.
struct LineCase {
  const char* name;
  std::function<void(CustCallbackListener&)> fire;
  std::string line;
  std::string ran;
};

// The line is written before the action runs, and only miCallback_2 appends its strings.
TEST(CustCallbackListenerTest, EachMethodLogsItsLineThenRunsItsAction) {
  const std::vector<LineCase> cases = {
      {"miCallback", [](auto& l) { l.miCallback(); }, "MiSDKDemo, 小米 ，java回掉C# 0:", "0"},
      {"miCallback_1", [](auto& l) { l.miCallback_1("ad-42"); },
       "MiSDKDemo, 小米 ，java回掉C# 1:", "1:ad-42"},
      {"miCallback_2", [](auto& l) { l.miCallback_2("uid7", "sess9"); },
       "MiSDKDemo, 小米 ，，java回掉C# 2:uid7sess9", "2:uid7,sess9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lhtest::LogCapture log;
    std::vector<std::string> ran;
    bool lineFirst = false;
    // Called from inside the actions, when the log can hold only what was written before them. A
    // check after fire() could not tell the order.
    auto seen = [&] { lineFirst = log.has(c.line); };
    CustCallbackListener l;
    l.setAction([&] {
      seen();
      ran.push_back("0");
    });
    l.setAction([&](const std::string& s) {
      seen();
      ran.push_back("1:" + s);
    });
    l.setAction([&](const std::string& a, const std::string& b) {
      seen();
      ran.push_back("2:" + a + "," + b);
    });
    c.fire(l);
    // All three slots are filled, so running a wrong or an additional action would change this
    // list.
    EXPECT_EQ(ran, std::vector<std::string>{c.ran});
    EXPECT_TRUE(lineFirst);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, c.line);
  }
}

TEST(CustCallbackListenerTest, AnEmptySlotIsALoggedErrorNotACrash) {
  lhtest::LogCapture log;
  CustCallbackListener l;
  EXPECT_NO_THROW(l.miCallback());
  EXPECT_NO_THROW(l.miCallback_1("a"));
  EXPECT_NO_THROW(l.miCallback_2("a", "b"));
  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("miCallback"), std::string::npos);
  EXPECT_NE(errors[1].find("miCallback_1"), std::string::npos);
  EXPECT_NE(errors[2].find("miCallback_2"), std::string::npos);
  // The usual line still comes first, so the native report is visible either way.
  EXPECT_TRUE(log.has("MiSDKDemo, 小米 ，，java回掉C# 2:ab"));
}

TEST(CustCallbackListenerTest, AFailingActionIsLoggedAndStaysOnTheListener) {
  lhtest::LogCapture log;
  CustCallbackListener l;
  int runs = 0;
  l.setAction([&](const std::string& s) {
    ++runs;
    throw std::runtime_error("bad ad id " + s);
  });
  EXPECT_NO_THROW(l.miCallback_1("x1"));
  EXPECT_NO_THROW(l.miCallback_1("x2"));
  EXPECT_EQ(runs, 2);
  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("bad ad id x2"), std::string::npos);
}

TEST(CustCallbackListenerTest, AnActionMayReplaceItselfWhileRunning) {
  CustCallbackListener l;
  std::vector<std::string> ran;
  l.setAction([&] {
    ran.push_back("first");
    // Replaces the function that is executing. The listener has to keep the old one alive until it
    // returns, or its captures would be destroyed under the running call.
    l.setAction([&] { ran.push_back("second"); });
  });
  l.miCallback();
  l.miCallback();
  l.miCallback();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "second"}));
}

}  // namespace
