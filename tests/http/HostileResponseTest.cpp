// Requests against a peer that sends without end or drips: the body is cut at its bound (the
// setting, for requests that set none of their own), a silent GET fails as a time-out, and
// the queue goes on. Peak memory is bounded against the resident size before the requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HttpFixture.h"
#include "http/HttpRequestManager.h"
#include "tests/support/MemoryHighWater.h"

namespace httptest {
namespace {

using XHttp::HttpRequestManager;
using XHttp::RequestState;

constexpr std::int64_t kBound = std::int64_t{1} << 20;
// Transfers and sanitizer bookkeeping on top of one bounded body; far below what the peer
// sends when nothing stops it.
constexpr std::int64_t kMemoryBudget = std::int64_t{48} << 20;

class HostileResponseTest : public HttpTest {
 protected:
  void SetUp() override {
    HttpTest::SetUp();
    configure({{"http", {{"maxResponseBytes", kBound}, {"stallTimeout", 1.0}}}});
    http = HttpRequestManager::Instance();
  }

  struct Outcome {
    bool done = false;
    bool success = false;
    std::int32_t status = 0;
    std::string errStr;
    bool tooLarge = false;
    std::size_t bodySize = 0;
  };

  // Queues the request and steps frames until its callback ran.
  std::shared_ptr<Outcome> request(const std::string& path, bool post) {
    auto out = std::make_shared<Outcome>();
    auto done = [out](bool success) {
      return [out, success](RequestState& r) {
        *out = {true, success, r.status, r.errStr, r.bodyTooLarge, r.bytes.size()};
      };
    };
    const auto rs = post ? http->Post(url(path), std::string("x"), done(true), done(false))
                         : http->Get(url(path), done(true), done(false));
    EXPECT_TRUE(rs);
    return out;
  }

  std::shared_ptr<HttpRequestManager> http;
};

TEST_F(HostileResponseTest, BodiesBeyondTheBoundAreCutAndFail) {
  struct Case {
    std::string path;
    bool post;
    bool success;
    std::int32_t status;
    bool tooLarge;
    std::string errStr;
  };
  const std::string over = "Response body exceeds " + std::to_string(kBound) + " bytes";
  const std::vector<Case> cases = {
      {"/endless", false, false, 403, true, over},
      {"/endless", true, false, 500, true, over},
      // Announced as longer than the bound: refused before any byte is taken.
      {"/data?size=" + std::to_string(kBound + 1), false, false, 403, true, over},
      {"/data?size=" + std::to_string(kBound + 1), true, false, 500, true, over},
      // Exactly the bound is still taken.
      {"/data?size=" + std::to_string(kBound), false, true, 200, false, ""},
      {"/data?size=" + std::to_string(kBound), true, true, 200, false, ""},
      // An endless error body: only its status matters, and it stays the error it was.
      {"/endless/404", false, false, 403, false, "HTTP/1.1 404 Not Found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + (c.post ? " POST" : " GET"));
    lhtest::MemoryHighWater peak;
    const auto out = request(c.path, c.post);
    ASSERT_TRUE(pumpUntil([&] { return out->done; }));
    EXPECT_LE(peak.growthBytes(), kBound + kMemoryBudget)
        << "resident before: " << peak.idleBytes();
    EXPECT_EQ(out->success, c.success);
    EXPECT_EQ(out->status, c.status);
    EXPECT_EQ(out->tooLarge, c.tooLarge);
    EXPECT_EQ(out->errStr, c.errStr);
    EXPECT_EQ(out->bodySize, c.success ? static_cast<std::size_t>(kBound) : 0u);
  }
}

// A GET that receives nothing for longer than the stall setting fails as a time-out, and the
// request queued behind it runs; a shorter silence is no stall.
TEST_F(HostileResponseTest, AStalledGetTimesOutAndTheQueueGoesOn) {
  const auto dripping = request("/drip?ms=2500&size=5", false);
  const auto next = request("/data?size=10", false);
  const auto pausing = request("/stall-body?ms=200", false);
  ASSERT_TRUE(pumpUntil([&] { return dripping->done && next->done && pausing->done; }));
  EXPECT_FALSE(dripping->success);
  EXPECT_EQ(dripping->status, 403);
  EXPECT_EQ(dripping->errStr, "Request timeout");
  EXPECT_TRUE(next->success);
  EXPECT_EQ(next->bodySize, 10u);
  EXPECT_TRUE(pausing->success);
  EXPECT_EQ(pausing->bodySize, 10u);
}

}  // namespace
}  // namespace httptest
