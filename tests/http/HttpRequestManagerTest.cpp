/*
 * Drives the request queue against a local peer and checks the order of requests, the status an
 * outcome carries, the progress reports and the frame in which a callback runs. A test queues
 * requests, then steps frames until a callback has written into local variables captured by
 * reference, so those have to outlive the stepping. The queue is one shared object that has to be
 * fetched anew after an engine reset. The engine starts deterministic, where a frame waits for the
 * transfer; a test that needs paced frames switches that off itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "HttpFixture.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "http/HttpRequestManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackPort.h"

namespace httptest {
namespace {

using XHttp::HttpRequestManager;
using XHttp::RequestState;

using Progress = std::tuple<std::int32_t, std::int64_t, std::int64_t>;

class HttpRequestManagerTest : public HttpTest {
 protected:
  void SetUp() override {
    HttpTest::SetUp();
    // Fetched after the base SetUp, which resets the engine and applies the settings; a queue
    // taken earlier would have been made before both.
    http = HttpRequestManager::Instance();
  }
  std::shared_ptr<HttpRequestManager> http;
};

TEST_F(HttpRequestManagerTest, QueuedRequestsRunOneAtATimeInOrder) {
  std::vector<std::string> journal;
  std::vector<std::shared_ptr<RequestState>> records;
  auto done = [&](std::string name) {
    return [&, name](RequestState& r) {
      // The next record has not been started when this one is handed over.
      journal.push_back(name + ":" + std::to_string(r.status) +
                        " queued=" + std::to_string(http->queuedCount()) +
                        " sent=" + std::to_string(http->sentCount()));
    };
  };
  // The slowest request goes first: run side by side, the two behind it could finish earlier and
  // the journal would show it.
  records.push_back(http->Get(url("/delay-head?ms=200"), done("a"), done("a")));
  records.push_back(http->Post(url("/status/404"), std::string("x"), done("b"), done("b")));
  records.push_back(http->Get(url("/data?size=10"), done("c"), done("c")));
  for (auto& r : records) ASSERT_TRUE(r);
  // Deterministic: the first starts in the frame it is queued in.
  EXPECT_EQ(http->queuedCount(), 2u);

  // Whenever a record is under way, every one queued before it has finished.
  ASSERT_TRUE(pumpUntil([&] {
    for (std::size_t i = 0; i < records.size(); ++i) {
      // The engine request in wwwResponse is already gone when a record is handed over, so
      // isFinished() is needed to count finished records as started too.
      const bool started = records[i]->wwwResponse || records[i]->isFinished();
      if (started) {
        for (std::size_t j = 0; j < i; ++j) {
          EXPECT_TRUE(records[j]->isFinished()) << i << j;
        }
      }
    }
    return journal.size() == 3;
  }));
  // Callback a still sees b and c waiting, b sees only c, and c none. The sent count is 0 each
  // time because a finished record has left it before its callback runs.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:200 queued=2 sent=0", "b:404 queued=1 sent=0",
                                               "c:200 queued=0 sent=0"}));
  EXPECT_EQ(http->sentCount(), 0u);
}

TEST_F(HttpRequestManagerTest, OnlyStatus200ReachesTheSuccessCallback) {
  struct Case {
    std::string path;
    bool post;
    std::int32_t status;
    bool success;
  };
  // A GET answered with 404 arrives as 403, while a POST keeps the status of the peer. As only 200
  // counts as success, 204 goes to the error callback like 500, and a 302 is reported rather than
  // followed.
  const std::vector<Case> cases = {
      {"/data?size=5", false, 200, true}, {"/status/404", false, 403, false},
      {"/data?size=5", true, 200, true},  {"/status/204", true, 204, false},
      {"/status/302", true, 302, false},  {"/status/500", true, 500, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + (c.post ? " POST" : " GET"));
    int successes = 0, errors = 0;
    std::int32_t status = 0;
    auto su = [&](RequestState& r) { ++successes, status = r.status; };
    auto er = [&](RequestState& r) { ++errors, status = r.status; };
    if (c.post)
      http->Post(url(c.path), std::string("v"), su, er);
    else
      http->Get(url(c.path), su, er);
    ASSERT_TRUE(pumpUntil([&] { return successes + errors > 0; }));
    // Further frames give a second callback for the same request the chance to appear; the counts
    // must stay at one in total.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(successes, c.success ? 1 : 0);
    EXPECT_EQ(errors, c.success ? 0 : 1);
    EXPECT_EQ(status, c.status);
  }
}

TEST_F(HttpRequestManagerTest, GetProgressIsZeroWhileRunningAndTheBodyLengthOnDispatch) {
  // Paced: a deterministic run hands the request over in the next frame, with one report.
  engine::Engine::instance().setDeterministic(false);
  std::vector<Progress> reports;
  bool dispatched = false;
  std::size_t reportsAtDispatch = 0;
  http->Get(
      url("/delay-head?ms=150"),
      [&](RequestState& r) {
        dispatched = true;
        reportsAtDispatch = reports.size();
        EXPECT_FALSE(r.wwwResponse);  // the engine request is gone by now
      },
      [&](RequestState&) { ADD_FAILURE() << "error callback"; },
      {.progress = [&](RequestState& r, std::int32_t down, std::int64_t current,
                       std::int64_t total) {
        EXPECT_FALSE(dispatched);
        EXPECT_TRUE(r.wwwResponse);
        reports.emplace_back(down, current, total);
      }});
  ASSERT_TRUE(pumpUntil([&] { return dispatched; }));
  // Three reports mean at least two from the time the peer was still holding back its head,
  // besides the last one with the length.
  ASSERT_GE(reports.size(), 3u);
  EXPECT_EQ(reportsAtDispatch, reports.size());
  EXPECT_EQ(reports.back(), Progress(4, 4, 4));  // "late"
  for (std::size_t i = 0; i + 1 < reports.size(); ++i) EXPECT_EQ(reports[i], Progress(0, 0, 0));
}

TEST_F(HttpRequestManagerTest, PostProgressReportsOnlyArrivedBytesAndLosesNone) {
  std::vector<Progress> reports;
  bool dispatched = false;
  http->Post(
      url("/data?size=300000"), std::string("x"), [&](RequestState&) { dispatched = true; },
      [&](RequestState& r) { ADD_FAILURE() << r.errStr; },
      [&](RequestState&, std::int32_t down, std::int64_t current, std::int64_t total) {
        reports.emplace_back(down, current, total);
      });
  ASSERT_TRUE(pumpUntil([&] { return dispatched; }));
  ASSERT_FALSE(reports.empty());
  std::int64_t sum = 0;
  // down counts the bytes new since the previous report and current those arrived so far, so
  // current may run ahead of the reported sum but not fall behind it. One report of 300000 passes
  // as well as many small ones.
  for (const auto& [down, current, total] : reports) {
    EXPECT_GT(down, 0);
    EXPECT_EQ(total, 300000);
    EXPECT_GE(current, sum + down);
    sum += down;
  }
  EXPECT_EQ(sum, 300000);
}

// In a deterministic run each outcome reaches its callback a set number of frames after the
// request started, whatever the peer's speed: the frame waits for the transfer. A time-out and a
// refused connection arrive at that frame too. Three runs of each case agree.
TEST_F(HttpRequestManagerTest, DeterministicOutcomesArriveAtASetFrame) {
  // The settings are merged over those of the fixture, and nullptr adds nothing, which leaves the
  // POST time-out at 400 ms. The last field is the number of frames from asking to the callback.
  struct Case {
    const char* label;
    bool post;
    std::string path;
    nlohmann::json settings;
    std::int32_t status;
    long long frames;
  };
  const std::string refused =
      "http://127.0.0.1:" + std::to_string(lhtest::freeLoopbackPort()) + "/x";
  // An outcome takes one frame unless engine.peerWorkFrames asks for more. The time-out cases give
  // up after 0.3 s and 0.4 s, well before the peer's 3 s. A GET reads 403 for both failures, while
  // a POST tells a time-out (408) from a refusal (500).
  const Case cases[] = {
      {"slow GET", false, url("/delay-head?ms=150"), nullptr, 200, 1},
      {"slow POST", true, url("/delay-head?ms=150"), nullptr, 200, 1},
      {"GET, 3 frames", false, url("/delay-head?ms=150"), {{"engine.peerWorkFrames", 3}}, 200, 3},
      {"POST, 2 frames", true, url("/echo"), {{"engine.peerWorkFrames", 2}}, 200, 2},
      {"GET time-out",
       false,
       url("/delay-head?ms=3000"),
       {{"http", {{"stallTimeout", 0.3}}}},
       403,
       1},
      {"POST time-out", true, url("/delay-head?ms=3000"), nullptr, 408, 1},
      {"GET refused", false, refused, nullptr, 403, 1},
      {"POST refused", true, refused, nullptr, 500, 1},
  };
  for (const Case& c : cases) {
    for (int runNo = 0; runNo < 3; ++runNo) {
      SCOPED_TRACE(std::string(c.label) + " run " + std::to_string(runNo));
      configure(c.settings);
      long long arrived = 0;
      std::int32_t status = 0;
      auto done = [&](RequestState& r) {
        arrived = engine::Time::frameCount();
        status = r.status;
      };
      frame();
      const long long asked = engine::Time::frameCount();
      if (c.post)
        http->Post(c.path, std::string("v"), done, done);
      else
        http->Get(c.path, done, done);
      // Checked before each frame, so an early callback fails as well as a late one. With frames 3
      // and asked 10, nothing may have arrived by frames 10, 11 and 12, and the callback has to
      // come in frame 13.
      for (long long i = 0; i < c.frames; ++i) {
        EXPECT_EQ(arrived, 0);
        frame();
      }
      EXPECT_EQ(arrived, asked + c.frames);
      EXPECT_EQ(status, c.status);
    }
  }
}

// Requests queued together run one after another, each handed over a frame after the one
// before it; their progress is reported only with their outcome.
TEST_F(HttpRequestManagerTest, DeterministicQueuedRequestsArriveOneFrameApart) {
  std::vector<std::string> journal;
  auto note = [&](std::string name) {
    return [&, name](RequestState& r) {
      journal.push_back(name + " " + std::to_string(r.status) + " F" +
                        std::to_string(engine::Time::frameCount()));
    };
  };
  auto progress = [&](RequestState&, std::int32_t down, std::int64_t, std::int64_t) {
    if (down > 0)
      journal.push_back("progress " + std::to_string(down) + " F" +
                        std::to_string(engine::Time::frameCount()));
  };
  http->Get(url("/delay-head?ms=100"), note("a"), note("a"));
  http->Post(url("/data?size=70000"), std::string("x"), note("b"), note("b"), progress);
  http->Get(url("/status/404"), note("c"), note("c"));
  for (int i = 0; i < 4; ++i) frame();
  // The 100 ms the peer holds back a cost no extra frames, since frame 1 waits for it. The report
  // for b comes in the same frame as its callback and before it, and c reads 403 because it is a
  // GET.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"a 200 F1", "progress 70000 F2", "b 200 F2", "c 403 F3"}));
}

TEST_F(HttpRequestManagerTest, AnUnparsableAddressIsNeverQueued) {
  // A space is escaped, but a host cannot hold one even so.
  for (const std::string bad : {"no address", "", "http://", "http://ex ample.com/x"}) {
    SCOPED_TRACE(bad);
    lhtest::LogCapture log;
    int calls = 0;
    auto su = [&](RequestState&) { ++calls; };
    // A refused request gives an empty pointer and runs neither callback, so the return value is
    // the only sign a caller gets besides the log.
    EXPECT_FALSE(http->Get(bad, su, su));
    EXPECT_FALSE(http->Post(bad, std::string("x"), su, su));
    EXPECT_FALSE(http->Post(bad, std::vector<std::uint8_t>{1}, su, su));
    EXPECT_EQ(http->queuedCount(), 0u);
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 3u);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(HttpRequestManagerTest, TheTickRateComesFromTheSettings) {
  EXPECT_EQ(http->tickRate(), HttpRequestManager::kDefaultTickRate);
  // The queue from SetUp was made under the default rate, so the engine is reset and configured
  // before a new one is fetched.
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(true);
  configure({{"http", {{"tickRate", 20}}}});
  http = HttpRequestManager::Instance();
  EXPECT_EQ(http->tickRate(), 20);
  // A queued request does not wait for the steady tick. A deterministic run starts it at once;
  // a paced one ticks the queue as soon as it is asked, in the next frame here.
  http->Get(
      url("/data?size=1"), [](RequestState&) {}, [](RequestState&) {});
  EXPECT_EQ(http->queuedCount(), 0u);
  EXPECT_EQ(http->sentCount(), 1u);
  frame();
  EXPECT_EQ(http->sentCount(), 0u);

  engine::Engine::instance().setDeterministic(false);
  http->Get(
      url("/data?size=1"), [](RequestState&) {}, [](RequestState&) {});
  EXPECT_EQ(http->queuedCount(), 1u);
  // This frame advances 1/200 s, a tenth of the 1/20 s tick, and still the request leaves the
  // queue.
  frame();
  EXPECT_EQ(http->queuedCount(), 0u);
  EXPECT_EQ(http->sentCount(), 1u);
}

TEST_F(HttpRequestManagerTest, ARecordWithAnUnknownMethodFailsInsteadOfHoldingTheQueue) {
  auto odd = std::make_shared<RequestState>();
  odd->request.uri = url("/data?size=1");
  odd->request.method = "PUT";
  std::int32_t oddStatus = 0;
  bool next = false;
  odd->successCallback = [](RequestState&) { ADD_FAILURE() << "success"; };
  odd->errorCallback = [&](RequestState& r) { oddStatus = r.status; };
  http->Queue(odd);
  http->Get(
      url("/data?size=1"), [&](RequestState&) { next = true; }, [](RequestState&) {});
  // The request behind the odd record finishes only if that record was failed and taken off the
  // queue.
  ASSERT_TRUE(pumpUntil([&] { return next; }));
  EXPECT_EQ(oddStatus, 400);
}

TEST_F(HttpRequestManagerTest, AThrowingCallbackDoesNotStopTheQueue) {
  lhtest::LogCapture log;
  bool second = false;
  http->Get(
      url("/data?size=1"), [](RequestState&) -> void { throw std::runtime_error("boom"); },
      [](RequestState&) {});
  http->Get(
      url("/data?size=1"), [&](RequestState&) { second = true; }, [](RequestState&) {});
  // An exception that left the frame step would end the test here, so it has to be caught on the
  // way and the second request started after it.
  ASSERT_TRUE(pumpUntil([&] { return second; }));
  EXPECT_TRUE(log.contains("boom"));
}

TEST_F(HttpRequestManagerTest, TheQueueIsOneInstanceThatLogsItsRequests) {
  lhtest::LogCapture log;
  EXPECT_EQ(HttpRequestManager::Instance(), http);
  bool done = false;
  http->Post(
      url("/echo"), std::string("v"), [&](RequestState&) { done = true; },
      [&](RequestState&) { done = true; });
  http->Get(
      url("/data?size=1"), [&](RequestState&) {}, [&](RequestState&) {});
  ASSERT_TRUE(pumpUntil([&] { return done; }));
  EXPECT_TRUE(log.has("走post。。。。。。。"));
  EXPECT_TRUE(log.has("http请求：" + url("/data?size=1")));
}

TEST_F(HttpRequestManagerTest, RequestsUnderWayAndQueuedSurviveASceneLoad) {
  engine::SceneManager::setBuildList({""});
  engine::SceneManager::registerBuiltinScene(0, R"({"objects": [{"name": "A"}]})");
  std::vector<std::int32_t> statuses;
  auto keep = [&](RequestState& r) { statuses.push_back(r.status); };
  http->Get(url("/delay-head?ms=150"), keep, keep);
  http->Post(url("/echo"), std::string("v"), keep, keep);
  frame();
  ASSERT_EQ(http->sentCount(), 1u);
  ASSERT_TRUE(engine::SceneManager::loadScene(0));
  frame();
  // A different instance here would mean that the queue had gone with the old scene, and the
  // callbacks still owed with it.
  EXPECT_EQ(HttpRequestManager::Instance(), http);
  ASSERT_TRUE(pumpUntil([&] { return statuses.size() == 2; }));
  EXPECT_EQ(statuses, (std::vector<std::int32_t>{200, 200}));
}

}  // namespace
}  // namespace httptest
