/*
 * Drives the HTTP client's GET and POST against the fixture's local server and checks the finished
 * request record: status, body, error text, sizes and log lines. A test fills a record, hands it
 * to the client and pumps until the record reports that it is finished; only then are its fields
 * read. GET runs as a routine on a component, while POST is started by a plain call. A log capture
 * has to exist before the request starts, or its lines are missed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HttpFixture.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "http/HttpClient.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackPort.h"

namespace httptest {
namespace {

using XHttp::HttpClient;
using XHttp::RequestState;

// Has no behaviour of its own; it exists because GetWWW returns a routine and a component is
// needed to start it.
class RoutineHolder : public engine::ComponentOf<RoutineHolder> {};

// Copies by range, so NUL bytes inside a body survive the comparison.
std::string text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Byte i is i modulo 251, so the pattern restarts at 251 and not at a power of two. A lost
// 4096-byte block would shift what follows by 80 and show up in the comparison. It has to match
// what the server sends for /data.
std::string patternOf(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i % 251);
  return s;
}

// Sets just the address and method; content type, body and callbacks are left to the test. The
// record is shared because the client works on the same object that the test inspects later.
std::shared_ptr<RequestState> record(const std::string& address, const char* method) {
  auto rs = std::make_shared<RequestState>();
  rs->request.uri = address;
  rs->request.method = method;
  return rs;
}

class HttpClientTest : public HttpTest {
 protected:
  // Runs a GET on a fresh component until the record is finished.
  std::shared_ptr<RequestState> get(const std::string& address, bool withProgress = false) {
    auto rs = record(address, "GET");
    // The callback does nothing, as its mere presence is what switches on the progress sizes.
    if (withProgress) rs->downingCallback = [](RequestState&, int, std::int64_t, std::int64_t) {};
    auto go = engine::GameObject::create("holder");
    // The object, its component and the client are locals that stay alive while the pump runs, so
    // the routine is never left without its owner before the record is finished.
    auto holder = go->addComponent<RoutineHolder>();
    HttpClient client;
    holder->startRoutine(client.GetWWW(rs));
    EXPECT_TRUE(pumpUntil([&] { return rs->isFinished(); }));
    return rs;
  }

  // Returns the record it was given, so a test can build and send in one expression. If the pump
  // gives up, the expectation fails but the unfinished record is still returned.
  std::shared_ptr<RequestState> post(std::shared_ptr<RequestState> rs) {
    HttpClient client;
    client.Post(rs);
    EXPECT_TRUE(pumpUntil([&] { return rs->isFinished(); }));
    return rs;
  }
};

TEST_F(HttpClientTest, GetDeliversTheBodyWithStatus200AndLogsTheRead) {
  lhtest::LogCapture log;
  auto rs = get(url("/data?size=3000"), true);
  EXPECT_EQ(rs->status, 200);
  EXPECT_EQ(text(rs->bytes), patternOf(3000));
  EXPECT_TRUE(rs->errStr.empty());
  // With a progress callback both sizes become the body's length.
  EXPECT_EQ(rs->downSize.load(), 3000);
  EXPECT_EQ(rs->totalSize, 3000);
  ASSERT_TRUE(rs->wwwResponse);
  EXPECT_TRUE(rs->wwwResponse->isDone());
  EXPECT_TRUE(log.has("[HttpClient GetWWW] request: " + url("/data?size=3000")));
  EXPECT_TRUE(log.has("0.读取文件成功：True  True   3000"));
}

// GET folds every failure here into 403, whether the server answered 404 or 500 or could not be
// reached. The server's own status survives only in errStr.
TEST_F(HttpClientTest, GetFailuresFinishWith403AndNoBody) {
  struct Case {
    std::string address;
    std::string errStr;
  };
  // The last case leaves errStr empty because the wording of a failed connection is not fixed
  // here; the loop then just requires some text.
  const std::vector<Case> cases = {
      {url("/status/404"), "HTTP/1.1 404 Not Found"},
      {url("/status/500"), "HTTP/1.1 500 Internal Server Error"},
      {"http://127.0.0.1:" + std::to_string(lhtest::freeLoopbackPort()) + "/x", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    lhtest::LogCapture log;
    auto rs = get(c.address, true);
    EXPECT_EQ(rs->status, 403);
    EXPECT_TRUE(rs->bytes.empty());
    EXPECT_EQ(rs->totalSize, 0);
    EXPECT_FALSE(rs->errStr.empty());
    if (!c.errStr.empty()) {
      EXPECT_EQ(rs->errStr, c.errStr);
    }
    EXPECT_TRUE(log.has("[HttpClient GetWWW] errorMessage:" + rs->errStr + ", path:" + c.address));
  }
}

// An empty body counts as success, so callers must tell failure by the status and not by missing
// bytes.
TEST_F(HttpClientTest, GetOfAnEmptyBodySucceedsEmpty) {
  auto rs = get(url("/data?size=0"));
  EXPECT_EQ(rs->status, 200);
  EXPECT_TRUE(rs->bytes.empty());
}

TEST_F(HttpClientTest, PostBodyIsTheBinaryOrTheUnescapedFormValue) {
  // Both bodies are set by the end: once postBinary is present it wins and postData is ignored.
  // The form value follows "post=" untouched, so its "&" and space are not escaped.
  RequestState rs;
  rs.postData = "a=b&c d";
  EXPECT_EQ(HttpClient::PostBody(rs), "post=a=b&c d");
  rs.postBinary = std::vector<std::uint8_t>{0, 1, 2};
  // The explicit length is needed, as the literal starts with a NUL and would otherwise become an
  // empty string.
  EXPECT_EQ(HttpClient::PostBody(rs), std::string("\0\1\2", 3));
}

TEST_F(HttpClientTest, PostOutcomesCoverEveryStatusOfTheClient) {
  const std::string big(4 << 20, 'x');  // larger than the socket buffers: the write must fail
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(lhtest::freeLoopbackPort()) + "/x";
  struct Case {
    std::string name;
    std::string address;
    std::optional<std::string> binary;  // otherwise a form post of "a=b"
    std::int32_t status;
    // Left unset where the transfer breaks off midway, since how many bytes arrived by then is not
    // fixed.
    std::optional<std::string> body;  // the whole body expected
    std::string logPrefix;            // error line expected, empty for none
    bool timeOut = false;
  };
  // Unlike GET, POST keeps the server's status, and uses 408 for time-outs and 500 for a refused
  // or broken connection. Both stalls give 408, but only the one without a response head sets
  // timeOut. The log prefix names the phase that failed: sending the body, waiting for the head or
  // reading the body. The length 29 in the binary case is 24 for the content type, 1 for the line
  // break and 4 for the data.
  const std::vector<Case> cases = {
      {"form", url("/echo"), std::nullopt, 200, "application/x-www-form-urlencoded\npost=a=b", ""},
      {"binary", url("/echo"), std::string("\0\xff\x01z", 4), 200,
       std::string("application/octet-stream\n\0\xff\x01z", 29), ""},
      {"not found", url("/status/404"), std::nullopt, 404, "",
       "[HttpClient RespCallback] Exception: "},
      {"server error", url("/status/503"), std::nullopt, 503, "",
       "[HttpClient RespCallback] Exception: "},
      {"no content", url("/status/204"), std::nullopt, 204, "", ""},
      {"refused", closed, std::nullopt, 500, "", "[HttpClient RespCallback] Exception: "},
      {"no head in time", url("/delay-head?ms=3000"), std::nullopt, 408, "",
       "[HttpClient RespCallback] Exception: ", true},
      {"body stalls", url("/stall-body?ms=3000"), std::nullopt, 408, std::nullopt,
       "[HttpClient ReadCallBack] Exception: "},
      {"closed mid-body", url("/close-mid"), std::nullopt, 500, std::nullopt,
       "[HttpClient ReadCallBack] Exception: "},
      {"body refused", url("/reject"), big, 400, "",
       "[HttpClient GetRequestStreamCallback] Exception: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lhtest::LogCapture log;
    // The content type is set by hand to suit the body; /echo returns it on the first line, so the
    // expected bodies check both.
    auto rs = record(c.address, "POST");
    if (c.binary) {
      rs->request.contentType = "application/octet-stream";
      rs->postBinary = std::vector<std::uint8_t>(c.binary->begin(), c.binary->end());
    } else {
      rs->request.contentType = "application/x-www-form-urlencoded";
      rs->postData = "a=b";
    }
    post(rs);
    EXPECT_EQ(rs->status, c.status);
    if (c.body) {
      EXPECT_EQ(text(rs->bytes), *c.body);
    }
    EXPECT_EQ(rs->timeOut.load(), c.timeOut);
    // An empty prefix also demands that nothing was logged as an error, which makes 204 a quiet
    // success although it has no body.
    if (c.logPrefix.empty()) {
      EXPECT_TRUE(rs->errStr.empty()) << rs->errStr;
      EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
    } else {
      EXPECT_FALSE(rs->errStr.empty());
      EXPECT_TRUE(log.has(c.logPrefix + rs->errStr)) << rs->errStr;
    }
  }
}

TEST_F(HttpClientTest, PostTakesTheDefaultTimeOutsUnlessTheSettingsShortenThem) {
  // Clears the settings in force so that the client's own constants apply. Post writes the values
  // it used into the record, which is where they are read back.
  engine::Application::configure(nlohmann::json::object());
  auto rs = post(record(url("/echo"), "POST"));
  EXPECT_EQ(rs->request.timeout, HttpClient::TIMEOUT);
  EXPECT_EQ(rs->request.readWriteTimeout, HttpClient::READWRITETIMEOUT);
  // Repeats the number on purpose: comparing with the constant alone would still pass if the
  // constant changed.
  EXPECT_EQ(rs->request.readWriteTimeout, 15000);

  configure({{"http", {{"postReadWriteTimeoutMs", 250}}}});
  rs = post(record(url("/echo"), "POST"));
  EXPECT_EQ(rs->request.readWriteTimeout, 250);
}

// GETs and POSTs run on the same workers with one connection cache, so a server sees one
// kept-alive connection for all of them.
TEST_F(HttpClientTest, ConsecutiveGetsAndPostsReuseOneConnection) {
  // Asks the server for its connection count, itself over a POST. That request may open the first
  // connection, so the starting value is taken before the loop and not assumed to be 1.
  auto count = [&] {
    auto rs = post(record(url("/connections"), "POST"));
    EXPECT_EQ(rs->status, 200);
    return std::stoi(text(rs->bytes));
  };
  const int before = count();
  for (int i = 0; i < 5; ++i) {
    auto rs = record(url("/echo"), "POST");
    rs->postData = std::to_string(i);
    post(rs);
    EXPECT_EQ(rs->status, 200);
    EXPECT_EQ(get(url("/data?size=10"))->status, 200);
  }
  // Ten requests ran in between, five of each method. A separate cache for GETs, or one connection
  // per request, would have raised the count.
  EXPECT_EQ(count(), before);
}

TEST_F(HttpClientTest, PostCountsReceivedBytesForProgressOnlyWhenAsked) {
  auto withProgress = record(url("/data?size=200000"), "POST");
  withProgress->downingCallback = [](RequestState&, int, std::int64_t, std::int64_t) {};
  post(withProgress);
  EXPECT_EQ(withProgress->status, 200);
  EXPECT_EQ(withProgress->bytes.size(), 200000u);
  EXPECT_EQ(withProgress->downSize.load(), 200000);
  EXPECT_EQ(withProgress->responseContentLength(), 200000);

  // Without a callback downSize stays 0 even though all 5000 bytes arrived, so the size of the
  // body must be taken from bytes.
  auto without = post(record(url("/data?size=5000"), "POST"));
  EXPECT_EQ(without->bytes.size(), 5000u);
  EXPECT_EQ(without->downSize.load(), 0);
}

}  // namespace
}  // namespace httptest
