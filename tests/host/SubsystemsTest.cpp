/*
 * Checks how subsystem records are put in order, refused and run. Records are added in any order;
 * start() then settles the order or returns the reason it cannot, and publishing, frame steps and
 * resets follow from that. The actions built here append labels to one shared trail, so most tests
 * compare the trail with the expected sequence.
 */
#include <gtest/gtest.h>

#include <lua.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Subsystems.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"

namespace {

// Written by the actions of the records and emptied before each test. A test that runs two
// sequences has to clear it in between.
std::vector<std::string> trail;

// The publish action holds its own copy of the name, because it runs long after this function has
// returned.
SubsystemRecord record(std::string name, std::vector<std::string> needs = {}) {
  SubsystemRecord r;
  r.name = name;
  r.needs = std::move(needs);
  r.publish = [name](script::Runtime&) { trail.push_back("publish " + name); };
  return r;
}

FrameStep step(FramePlace place, int rank, std::string label) {
  return {place, rank, [label] { trail.push_back(label); }};
}

// Module opener for Lua: the one value it leaves on the stack is what require 'bmod' returns, here
// the string "bmod".
int openBmod(lua_State* L) {
  lua_pushstring(L, "bmod");
  return 1;
}

class SubsystemsTest : public ::testing::Test {
 protected:
  void SetUp() override { trail.clear(); }
};

// alpha needs mid and mid needs zeta, so both move ahead of alpha although they were added after
// it. beta is needed by no record and comes last, though it was added second.
TEST_F(SubsystemsTest, PublishOrderPutsEveryRecordAfterWhatItNeedsAndModulesFirst) {
  Subsystems set;
  auto alpha = record("alpha", {"mid"});
  // Calls require while publishing, so the module must be registered by then. If it were not, the
  // error text would land in the trail and fail the comparison.
  alpha.publish = [](script::Runtime& rt) {
    auto r = rt.doString("return require 'bmod'", "=alpha");
    trail.push_back("publish alpha " + r.text().value_or(r.error));
  };
  set.add(alpha);
  auto beta = record("beta");
  beta.modules = {{"bmod", openBmod}};
  set.add(beta);
  set.add(record("zeta"));
  set.add(record("mid", {"zeta"}));
  // start() returns a message when it refuses the set, so an empty result means success.
  ASSERT_FALSE(set.start());

  std::vector<std::string> names;
  for (const auto* r : set.ordered()) names.push_back(r->name);
  EXPECT_EQ(names, (std::vector<std::string>{"zeta", "mid", "alpha", "beta"}));

  script::Runtime rt;
  set.publishAll(rt);
  // alpha publishes before beta, yet beta's built-in module is already there.
  EXPECT_EQ(trail, (std::vector<std::string>{"publish zeta", "publish mid", "publish alpha bmod",
                                             "publish beta"}));
}

TEST_F(SubsystemsTest, RecordsThatDoNotFitTogetherAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::vector<SubsystemRecord> records;
    std::string message;
  };
  auto withStep = [](std::string name, FrameStep s) {
    auto r = record(std::move(name));
    r.frame = {std::move(s)};
    return r;
  };
  // The false means the reset is not limited to restarts, so it would run on quit as well.
  auto withReset = [](std::string name, int rank) {
    auto r = record(std::move(name));
    r.clear = {{rank, false, [] {}}};
    return r;
  };
  // Each row breaks one rule. The messages name only the records at fault: "host" is present and
  // not mentioned in the first row, and "d" stays out of the circle, which is written with its
  // first name repeated at the end.
  const std::vector<Case> cases = {
      {"missing need",
       {record("net", {"host", "util"}), record("host")},
       "subsystem \"net\" needs \"util\", which is not linked into this program"},
      {"circle",
       {record("a", {"b"}), record("b", {"c"}), record("c", {"a"}), record("d")},
       "subsystems need each other in a circle: \"a\" -> \"b\" -> \"c\" -> \"a\""},
      {"needs itself",
       {record("a", {"a"})},
       "subsystems need each other in a circle: \"a\" -> \"a\""},
      {"same name", {record("a"), record("a")}, "two subsystem records are named \"a\""},
      {"same frame rank",
       {withStep("ads", step(FramePlace::AfterScripts, 200, "x")),
        withStep("host", step(FramePlace::AfterScripts, 200, "y"))},
       "frame steps of \"ads\" and \"host\" share the place AfterScripts and the rank 200"},
      {"same reset rank",
       {withReset("a", 300), withReset("b", 300)},
       "resets of \"a\" and \"b\" share the rank 300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Subsystems set;
    bool ranComponents = false;
    for (auto r : c.records) {
      // The flag shows whether start() got as far as registering components. The record is a copy,
      // so the constant table of cases stays as it is.
      r.components = [&ranComponents] { ranComponents = true; };
      set.add(std::move(r));
    }
    // Called twice on purpose: the second call must give the same message instead of accepting the
    // set, and no partial order may be left behind.
    ASSERT_TRUE(set.start());
    EXPECT_EQ(*set.start(), c.message) << "it stays refused";
    EXPECT_FALSE(set.started());
    EXPECT_TRUE(set.ordered().empty());
    EXPECT_FALSE(ranComponents) << "a refused set registers nothing";
  }
}

// Rank, not need, orders the steps within a place: ads needs host, yet its step at rank 100 runs
// before host's at 200.
TEST_F(SubsystemsTest, FrameStepsRunByPlaceAndRankAndOneThatThrowsDoesNotStopTheOthers) {
  Subsystems set;
  auto ads = record("ads", {"host"});
  ads.frame = {step(FramePlace::AfterScripts, 100, "ads")};
  auto host = record("host");
  host.frame = {step(FramePlace::AfterScripts, 200, "queue"),
                {FramePlace::AfterFrame, 10, [] { throw std::runtime_error("late broke"); }},
                step(FramePlace::AfterFrame, 20, "late")};
  auto net = record("net", {"host"});
  // Rank 100 is also used by ads, but in another place, so the two do not clash.
  net.frame = {step(FramePlace::BeforeScripts, 100, "sockets")};
  set.add(net);
  set.add(ads);
  set.add(host);
  ASSERT_FALSE(set.start());

  lhtest::LogCapture log;
  for (auto place : {FramePlace::BeforeScripts, FramePlace::AfterScripts, FramePlace::AfterFrame})
    set.runFrame(place);
  EXPECT_EQ(trail, (std::vector<std::string>{"sockets", "ads", "queue", "late"}));
  EXPECT_EQ(set.frameOrder(FramePlace::AfterScripts), (std::vector<std::string>{"ads", "host"}));
  // frameOrder names the record of each step, so host appears twice for its two steps in this
  // place.
  EXPECT_EQ(set.frameOrder(FramePlace::AfterFrame), (std::vector<std::string>{"host", "host"}));
  EXPECT_TRUE(log.has("the frame step of host failed: late broke"));
}

// The records are added out of order and run by rising rank: 100, 300, 400, 500. On quit the one
// at 100 is left out, being for restarts only.
TEST_F(SubsystemsTest, ResetsRunByRankAndQuitLeavesOutTheRestartOnlyOnes) {
  Subsystems set;
  auto add = [&](std::string name, int rank, bool restartOnly) {
    auto r = record(name);
    r.clear = {{rank, restartOnly, [name] { trail.push_back(name); }}};
    set.add(r);
  };
  add("net", 500, false);
  add("resource", 100, true);
  add("hotupdate", 400, false);
  add("host", 300, false);
  ASSERT_FALSE(set.start());

  set.clearForQuit();
  EXPECT_EQ(trail, (std::vector<std::string>{"host", "hotupdate", "net"}));
  trail.clear();
  set.clearForRestart();
  EXPECT_EQ(trail, (std::vector<std::string>{"resource", "host", "hotupdate", "net"}));
  // Holds because each reset pushes the name of its own record, which is also what resetOrder
  // lists.
  EXPECT_EQ(set.resetOrder(true), trail);
}

TEST_F(SubsystemsTest, ComponentsThenStandInsAreRegisteredOnceInPublishOrder) {
  Subsystems set;
  for (const auto& [key, needs] :
       {std::pair<std::string, std::vector<std::string>>{"b", {"a"}}, {"a", {}}}) {
    const std::string name = key;  // clang 14 cannot capture a structured binding
    auto r = record(name, needs);
    r.components = [name] { trail.push_back("components " + name); };
    r.standIns = [name] { trail.push_back("stand-ins " + name); };
    set.add(r);
  }
  ASSERT_FALSE(set.start());
  // A second start succeeds without registering again: the trail has four entries, not eight.
  ASSERT_FALSE(set.start());
  EXPECT_EQ(trail, (std::vector<std::string>{"components a", "components b", "stand-ins a",
                                             "stand-ins b"}));
}

}  // namespace
