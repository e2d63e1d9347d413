/*
 * Checks coroutines that a component owns: when they start and resume, what they can wait for, and
 * what ends them. startRoutine runs the body up to its first wait, and later frames resume it. The
 * routines report through references to the test's locals, and an Alive object in the body shows
 * whether the coroutine frame has been freed.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "tests/support/LogCapture.h"

using engine::Time;
using enginetest::EngineTest;

namespace {

class Host : public engine::ComponentOf<Host> {};

// Can be awaited with nothing more than isDone(); the test sets done by hand.
struct FakeOperation {
  bool done = false;
  bool isDone() const { return done; }
};

// Counts, for the test, how many routine frames are alive.
struct Alive {
  static int& count() {
    static int n = 0;
    return n;
  }
  // As a local of the routine, it is destroyed when the body ends, throws, or is dropped while
  // suspended, so a count of 0 shows that no started routine is left.
  Alive() { ++count(); }
  ~Alive() { --count(); }
  Alive(const Alive&) = delete;
  Alive& operator=(const Alive&) = delete;
};

// The coroutine frame keeps only the reference, so the vector must outlive the routine.
engine::Routine steps(std::vector<long long>& frames) {
  Alive alive;
  frames.push_back(Time::frameCount());
  co_await engine::nextFrame();
  frames.push_back(Time::frameCount());
  co_await engine::waitForSeconds(0.48);
  frames.push_back(Time::frameCount());
}

engine::Routine waitFor(FakeOperation& op, bool& finished) {
  Alive alive;
  co_await op;
  finished = true;
}

engine::Routine forever(int& ticks) {
  Alive alive;
  while (true) {
    ++ticks;
    co_await engine::nextFrame();
  }
}

}  // namespace

TEST_F(EngineTest, RoutineRunsAtOnceThenResumesAfterItsWaits) {
  auto host = engine::GameObject::create("A")->addComponent<Host>();
  std::vector<long long> frames;
  frame();  // frame 1
  host->startRoutine(steps(frames));
  EXPECT_EQ(frames, (std::vector<long long>{1}));
  frame();  // 2: next frame
  EXPECT_EQ(frames, (std::vector<long long>{1, 2}));
  // 0.48 s of scaled time at 0.05 s per frame: ten frames after frame 2.
  Time::setTimeScale(0.5);
  // The wait starts in frame 2. Nine frames add 0.45 s, still short of 0.48; the tenth makes 0.50
  // and resumes the routine in frame 12.
  for (int i = 0; i < 9; ++i) frame(0.1);
  EXPECT_EQ(frames.size(), 2u);
  frame(0.1);
  EXPECT_EQ(frames, (std::vector<long long>{1, 2, 12}));
  EXPECT_EQ(host->routineCount(), 0u);
  EXPECT_EQ(Alive::count(), 0);
}

TEST_F(EngineTest, RoutineAwaitsAsynchronousOperationAndPredicate) {
  auto host = engine::GameObject::create("A")->addComponent<Host>();
  FakeOperation op;
  bool finished = false;
  host->startRoutine(waitFor(op, finished));
  frame();
  frame();
  EXPECT_FALSE(finished);
  op.done = true;
  frame();
  EXPECT_TRUE(finished);

  int checks = 0;
  bool flag = false;
  bool after = false;
  // The lambda takes parameters and captures nothing: parameters live in the coroutine frame,
  // while captures would die with the temporary lambda at the end of this statement.
  host->startRoutine([](int& n, bool& f, bool& out) -> engine::Routine {
    co_await engine::waitUntil([&] {
      ++n;
      return f;
    });
    out = true;
  }(checks, flag, after));
  frame();
  frame();
  // Two checks after two frames: the await itself does not test the predicate.
  EXPECT_EQ(checks, 2) << "the predicate is checked once a frame";
  flag = true;
  frame();
  EXPECT_TRUE(after);
}

TEST_F(EngineTest, RoutinesDieWithTheirComponentAndOnDeactivation) {
  auto go = engine::GameObject::create("A");
  auto host = go->addComponent<Host>();
  int ticks = 0;
  host->startRoutine(forever(ticks));
  frame();
  // One tick from startRoutine itself and one from the frame.
  EXPECT_EQ(ticks, 2);
  go->setActive(false);
  EXPECT_EQ(Alive::count(), 0) << "deactivation frees the routine";
  frame();
  EXPECT_EQ(ticks, 2);

  go->setActive(true);
  host->startRoutine(forever(ticks));
  host->setEnabled(false);  // disabling the component alone keeps routines
  frame();
  // The 2 from before, one from the new start and one from the frame, although the component is
  // disabled.
  EXPECT_EQ(ticks, 4);
  engine::destroy(*host);
  frame();  // still resumed in the frame of the destroy call, freed at its end
  EXPECT_EQ(Alive::count(), 0);
  const int at = ticks;
  frame();
  EXPECT_EQ(ticks, at);
}

TEST_F(EngineTest, RoutineMayStopItsOwnComponentsRoutines) {
  auto host = engine::GameObject::create("A")->addComponent<Host>();
  int other = 0;
  host->startRoutine(forever(other));
  bool reached = false;
  host->startRoutine([](Host& h, bool& r) -> engine::Routine {
    co_await engine::nextFrame();
    h.stopRoutines();  // includes this one: it must not be freed while running
    r = true;
    co_await engine::nextFrame();
    ADD_FAILURE() << "resumed after being stopped";
  }(*host, reached));
  frame();
  EXPECT_TRUE(reached);
  EXPECT_EQ(host->routineCount(), 0u);
  frame();
  // One tick at the start and one in the first frame, where this routine resumes before the other
  // stops both.
  EXPECT_EQ(other, 2);
  EXPECT_EQ(Alive::count(), 0);
}

TEST_F(EngineTest, RoutineFailureIsLoggedAndEndsOnlyThatRoutine) {
  auto host = engine::GameObject::create("A")->addComponent<Host>();
  int ticks = 0;
  host->startRoutine(forever(ticks));
  host->startRoutine([]() -> engine::Routine {
    co_await engine::nextFrame();
    throw std::runtime_error("broken routine");
  }());
  lhtest::LogCapture log;
  frame();
  frame();
  // One tick at the start plus one in each of two frames: the failure next to it costs this
  // routine nothing.
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(host->routineCount(), 1u);
  EXPECT_TRUE(log.has("routine failed: broken routine"));
}
