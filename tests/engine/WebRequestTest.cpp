#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "EngineFixture.h"
#include "LoopbackHttpServer.h"
#include "engine/Application.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/TempDir.h"

using engine::WebRequest;
using enginetest::EngineTest;
using enginetest::LoopbackHttpServer;

namespace {

// Steps frames until the request is done and its completion has run.
bool finish(WebRequest& r, bool& called) {
  return lhtest::pumpUntil([&] { return called; }) && r.isDone();
}

// An empty errorPart marks a case that must succeed: its error has to be empty and its byte count
// must match the body. Otherwise errorPart is text the error must contain.
struct Case {
  const char* label;
  std::string url;
  WebRequest::Result result;
  long code;
  std::string body;
  std::string errorPart;
};

}  // namespace

// gtest builds a new fixture object for each test, so no test sees the files or server of another.
class WebRequestTest : public EngineTest {
 protected:
  lhtest::TempDir dir;
  LoopbackHttpServer server;
};

TEST_F(WebRequestTest, ReadsFilesAndHttpWithOutcomes) {
  const std::string file = dir.root() + "data.bin";
  // The length of 5 keeps the zero byte; without it the string would end at "ab". The unnamed
  // stream closes at the end of the statement, so the data is on disk before a request reads it.
  std::ofstream(file, std::ios::binary) << std::string("ab\0cd", 5);
  const Case cases[] = {
      {"bare path", file, WebRequest::Result::Success, 200, std::string("ab\0cd", 5), ""},
      {"file url", "file://" + file, WebRequest::Result::Success, 200, std::string("ab\0cd", 5),
       ""},
      {"missing file", dir.root() + "nope", WebRequest::Result::ConnectionError, 0, "",
       "Cannot read file"},
      {"directory", dir.root(), WebRequest::Result::ConnectionError, 0, "", "Cannot read file"},
      {"http 200", server.url("/ok"), WebRequest::Result::Success, 200, "hello", ""},
      {"http 404", server.url("/gone"), WebRequest::Result::ProtocolError, 404, "missing",
       "HTTP/1.1 404 Not Found"},
      {"refused", "http://127.0.0.1:" + std::to_string(lhtest::freeLoopbackPort()) + "/ok",
       WebRequest::Result::ConnectionError, 0, "", "connect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto req = WebRequest::get(c.url);
    bool called = false;
    // The callback gets the very object that was sent, already marked done, so it may read the
    // results at once.
    req->send([&](WebRequest& r) {
      called = true;
      EXPECT_EQ(&r, req.get());
      EXPECT_TRUE(r.isDone());
    });
    ASSERT_TRUE(finish(*req, called));
    EXPECT_EQ(req->result(), c.result);
    EXPECT_EQ(req->responseCode(), c.code);
    EXPECT_EQ(req->bytes(), c.body);
    // A 404 lands in the second branch although it has a body: the server answered, yet the
    // request counts as failed.
    if (c.errorPart.empty()) {
      EXPECT_EQ(req->error(), "");
      EXPECT_EQ(req->downloadedBytes(), c.body.size());
    } else {
      EXPECT_NE(req->error().find(c.errorPart), std::string::npos) << req->error();
    }
    // Progress ends at 1 for failures too, so it tells that a request is over, not that it worked.
    EXPECT_EQ(req->progress(), 1.0f);
  }
}

TEST_F(WebRequestTest, TimeoutEndsASlowRequestAndDroppingAborts) {
  auto req = WebRequest::get(server.url("/slow"));
  req->setTimeout(0.3);
  bool called = false;
  const auto t0 = std::chrono::steady_clock::now();
  req->send([&](WebRequest&) { called = true; });
  // send() only starts the work; completion needs later frames.
  EXPECT_FALSE(req->isDone());
  ASSERT_TRUE(finish(*req, called));
  // The bound is far above the 0.3 s limit so that a busy machine still passes.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2500));
  EXPECT_EQ(req->result(), WebRequest::Result::ConnectionError);
  EXPECT_EQ(req->error(), "Request timeout");

  // A request dropped mid-transfer never calls back.
  bool lateCall = false;
  auto dropped = WebRequest::get(server.url("/slow"));
  dropped->send([&](WebRequest&) { lateCall = true; });
  dropped.reset();
  // The steps give a completion that was still queued the chance to run, which would set lateCall.
  for (int i = 0; i < 5; ++i) engine::Engine::instance().step(1.0 / 30);
  EXPECT_FALSE(lateCall);
}

// Workers and their curl handles serve one request after another: nothing of one transfer
// (body, status, error) may show in the next.
TEST_F(WebRequestTest, SuccessiveRequestsKeepNothingOfEachOther) {
  // Each round puts a 404 before a 200, so a leftover body "missing", code 404 or error text would
  // show in the second request.
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    auto gone = WebRequest::get(server.url("/gone"));
    gone->setTimeout(0.2);
    bool goneCalled = false;
    gone->send([&](WebRequest&) { goneCalled = true; });
    ASSERT_TRUE(finish(*gone, goneCalled));
    EXPECT_EQ(gone->responseCode(), 404);
    EXPECT_EQ(gone->text(), "missing");

    auto ok = WebRequest::get(server.url("/ok"));
    bool okCalled = false;
    ok->send([&](WebRequest&) { okCalled = true; });
    ASSERT_TRUE(finish(*ok, okCalled));
    EXPECT_EQ(ok->result(), WebRequest::Result::Success);
    EXPECT_EQ(ok->responseCode(), 200);
    EXPECT_EQ(ok->text(), "hello");
    EXPECT_EQ(ok->error(), "");
  }
}

namespace {

// Has no behaviour of its own; it is only the component that the routine runs on.
class Fetcher : public engine::ComponentOf<Fetcher> {};

// The request is taken by value so that the coroutine's frame owns it: the caller passes a
// temporary, and a reference would dangle after the first suspension. `out` is a reference and has
// to outlive the routine.
engine::Routine fetch(std::shared_ptr<WebRequest> req, std::string& out) {
  req->send();
  co_await req;
  out = req->text();
}

}  // namespace

TEST_F(WebRequestTest, RoutineAwaitsARequest) {
  auto host = engine::GameObject::create("A")->addComponent<Fetcher>();
  std::string got;
  host->startRoutine(fetch(WebRequest::get(server.url("/ok")), got));
  // Non-empty text is the only sign that the routine has finished, so the page fetched here must
  // have a body.
  EXPECT_TRUE(lhtest::pumpUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got, "hello");
}

// Runs without the engine fixture, as the call returns the content directly and needs no frames. A
// path that can't be read gives nullopt, not an empty string.
TEST(ReadPackagedBlocking, ReadsFilesAndReportsMissing) {
  lhtest::TempDir dir;
  std::ofstream(dir.root() + "m.lu") << "chunk";
  EXPECT_EQ(engine::readPackagedBlocking(dir.root() + "m.lu"), "chunk");
  EXPECT_EQ(engine::readPackagedBlocking("file://" + dir.root() + "m.lu"), "chunk");
  EXPECT_EQ(engine::readPackagedBlocking(dir.root() + "none.lu"), std::nullopt);
  EXPECT_EQ(engine::readPackagedBlocking(""), std::nullopt);
  // A pipe without a writer would hold the reader (in deterministic runs, the frame) for good.
  ASSERT_EQ(::mkfifo((dir.root() + "pipe.ab").c_str(), 0600), 0);
  EXPECT_EQ(engine::readPackagedBlocking(dir.root() + "pipe.ab"), std::nullopt);
}

// In a deterministic run a file read arrives a set number of frames after the one it was asked
// in (one, or the setting's), however long its worker takes: the frame waits for it. The file is
// large enough that a tight loop of frames would otherwise outrun the worker.
TEST_F(WebRequestTest, DeterministicFileReadsArriveAtASetFrame) {
  std::string big(8u << 20, '\0');
  // The varied bytes make a lost or shifted block show up in the comparison; i = 1, for example,
  // gives 324027, whose low byte is 187.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 2654435761u) >> 13);
  const std::string file = dir.root() + "big.bin";
  std::ofstream(file, std::ios::binary) << big;
  struct Case {
    nlohmann::json settings;
    int frames;
  };
  // Without the setting a read takes one frame, and 0 is raised to one, so a read never completes
  // in the frame that asked for it.
  const Case cases[] = {{nlohmann::json::object(), 1},
                        {{{"engine.localWorkFrames", 3}}, 3},
                        {{{"engine.localWorkFrames", 0}}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.dump());
    engine::Application::configure(c.settings);
    auto req = WebRequest::get(file);
    long long calledIn = 0;
    req->send([&](WebRequest&) { calledIn = engine::Time::frameCount(); });
    const long long asked = engine::Time::frameCount();
    // Covers the frames before the due one: for 3, two frames must leave the request unfinished
    // and the next must finish it. For 1 the loop is skipped.
    for (int i = 1; i < c.frames; ++i) {
      frame();
      EXPECT_FALSE(req->isDone());
    }
    frame();
    ASSERT_TRUE(req->isDone());
    EXPECT_EQ(calledIn, asked + c.frames);
    EXPECT_EQ(req->result(), WebRequest::Result::Success);
    EXPECT_EQ(req->bytes(), big);
  }

  // Dropped before its frame: that frame neither waits for it nor calls back.
  engine::Application::configure(nlohmann::json::object());
  bool called = false;
  for (int i = 0; i < 4; ++i) {
    // The pointer goes out of scope at the end of each pass, right after send(), which drops the
    // request while its read may still be under way.
    auto dropped = WebRequest::get(file);
    dropped->send([&](WebRequest&) { called = true; });
  }
  // The reads were due in the first of these frames; the second would catch a late callback.
  frame();
  frame();
  EXPECT_FALSE(called);
}

// In a deterministic run a transfer is handed over `engine.peerWorkFrames` frames after it was
// sent, the frame waiting for the peer; a time-out is handed over at that frame too, and no
// progress shows before. Three runs of each case agree.
TEST_F(WebRequestTest, DeterministicTransfersArriveAtASetFrame) {
  struct Case {
    const char* label;
    std::string path;
    double timeout;
    nlohmann::json settings;
    WebRequest::Result result;
    int frames;
  };
  const Case cases[] = {
      {"answer", "/ok", 0, nlohmann::json::object(), WebRequest::Result::Success, 1},
      {"answer, 2 frames",
       "/ok",
       0,
       {{"engine.peerWorkFrames", 2}},
       WebRequest::Result::Success,
       2},
      {"time-out", "/slow", 0.3, nlohmann::json::object(), WebRequest::Result::ConnectionError, 1},
  };
  for (const Case& c : cases) {
    for (int runNo = 0; runNo < 3; ++runNo) {
      SCOPED_TRACE(std::string(c.label) + " run " + std::to_string(runNo));
      engine::Application::configure(c.settings);
      auto req = WebRequest::get(server.url(c.path));
      req->setTimeout(c.timeout);
      long long calledIn = 0;
      req->send([&](WebRequest&) { calledIn = engine::Time::frameCount(); });
      const long long asked = engine::Time::frameCount();
      for (int i = 1; i < c.frames; ++i) {
        frame();
        EXPECT_FALSE(req->isDone());
        EXPECT_EQ(req->progress(), 0.0f);
      }
      frame();
      EXPECT_EQ(calledIn, asked + c.frames);
      EXPECT_EQ(req->result(), c.result);
    }
  }
}
