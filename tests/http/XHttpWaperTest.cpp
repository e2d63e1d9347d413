/*
 * Runs the script-facing request functions end to end: a request goes to the local peer, and its
 * outcome comes back as a call of a global script function given by name. Those functions append
 * their arguments as text to the script table `got`, which the tests read back as one string
 * joined by bars. Script environment and write directory are shared state, so set-up prepares them
 * for each test and tear-down drops the environment before the engine is reset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "HttpFixture.h"
#include "host/LuaEnvSingleton.h"
#include "http/XHttpWaper.h"
#include "resource/FileUtil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace httptest {
namespace {

using XHttp::XHttpWaper;

// Script callbacks append what they were given to the global `got` as readable text.
constexpr const char* kScript = R"(
got = {}
local function show(v)
  if type(v) == "string" then return string.format("%q", v) end
  return tostring(v)
end
function record(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = show(select(i, ...)) end
  got[#got + 1] = table.concat(parts, ",")
end
function onOk(...) record("ok", ...) end
function onErr(...) record("err", ...) end
function onDowning(...) record("downing", ...) end
)";

class XHttpWaperTest : public HttpTest {
 protected:
  void SetUp() override {
    HttpTest::SetUp();
    // Names passed to `down` are saved relative to this directory.
    Core::Resource::FileUtil::SetWriteDirectory(dir_.root());
    auto r = LuaEnvSingleton::Instance().doString(kScript, "=waper");
    ASSERT_TRUE(r.ok) << r.error;
  }
  void TearDown() override {
    LuaEnvSingleton::destroyEnv();
    HttpTest::TearDown();
  }

  // Strings are shown through %q, so control bytes stay readable: a newline becomes a backslash
  // and a newline, and a zero byte becomes \0.
  static std::string got() {
    auto r = LuaEnvSingleton::Instance().doString("return table.concat(got, '|')", "=got");
    return r.text().value_or("<none>");
  }
  static int gotCount() {
    auto r = LuaEnvSingleton::Instance().doString("return #got", "=n");
    // A failed read gives -1, which no wait for one or more calls can take for success.
    return static_cast<int>(r.integer().value_or(-1));
  }
  // The count runs from the start of the test, so a second request waits for 2, not 1.
  static bool waitFor(int n) {
    return pumpUntil([&] { return gotCount() >= n; });
  }

  lhtest::TempDir dir_;
};

TEST_F(XHttpWaperTest, TextRequestsHandTheDecodedBodyToTheNamedFunction) {
  lhtest::LogCapture log;
  XHttpWaper::request_get(url(""), "/bom", "onOk", "onErr");
  ASSERT_TRUE(waitFor(1));
  XHttpWaper::request_post(url(""), "/echo", "onOk", "onErr", "a=b");
  ASSERT_TRUE(waitFor(2));
  // The text travels as a form field named post, so a=b comes back as post=a=b after the content
  // type the peer saw. The /bom body arrives without its byte-order mark.
  EXPECT_EQ(got(),
            "\"ok\",\"héllo\"|"
            "\"ok\",\"application/x-www-form-urlencoded\\\npost=a=b\"");
  EXPECT_TRUE(log.has("http请求 get ：" + url("") + ", /bom"));
  EXPECT_TRUE(log.has("http请求 post ：" + url("") + ", /echo"));
}

TEST_F(XHttpWaperTest, BinaryPostHandsBackTheRawBytes) {
  lhtest::LogCapture log;
  // The bytes go out without the post= prefix of a text post. The zero among them shows that a
  // length, not a terminator, bounds the body.
  XHttpWaper::request_post_binary(url(""), "/echo", "onOk", "onErr", {0xEF, 0xBB, 0xBF, 0, 7});
  ASSERT_TRUE(waitFor(1));
  // The leading byte-order mark of a binary body is data, not decoration.
  EXPECT_EQ(got(), "\"ok\",\"application/octet-stream\\\n\xEF\xBB\xBF\\0\\7\"");
  EXPECT_TRUE(log.has("http请求 post binary：" + url("") + ", /echo"));
}

TEST_F(XHttpWaperTest, FailuresReachTheErrorFunctionWithStatusAndText) {
  XHttpWaper::request_get(url(""), "/status/404", "onOk", "onErr");
  ASSERT_TRUE(waitFor(1));
  XHttpWaper::request_post(url(""), "/status/404", "onOk", "onErr", "x");
  ASSERT_TRUE(waitFor(2));
  XHttpWaper::down(url(""), "/status/500", "onOk", "onErr", "");
  ASSERT_TRUE(waitFor(3));
  // The GET and the download report 403 while the post keeps 404, but the text is the server's own
  // status line each time. A 403 beside "404 Not Found" is therefore expected.
  EXPECT_EQ(got(),
            "\"err\",403,\"HTTP/1.1 404 Not Found\"|\"err\",404,\"HTTP/1.1 404 Not Found\"|"
            "\"err\",403,\"HTTP/1.1 500 Internal Server Error\"");
}

// A space in the path or the query is escaped like any other character an address cannot
// carry as it is, so the request goes out and the script hears back.
TEST_F(XHttpWaperTest, SpacesInThePathOrQueryAreEscapedAndTheRequestIsMade) {
  XHttpWaper::request_get(url(""), "/target/t/a b.txt", "onOk", "onErr");
  ASSERT_TRUE(waitFor(1));
  XHttpWaper::request_get(url(""), "/target/t/c.txt?q=a b", "onOk", "onErr");
  ASSERT_TRUE(waitFor(2));
  XHttpWaper::request_post(url(""), "/target/p q", "onOk", "onErr", "x");
  ASSERT_TRUE(waitFor(3));
  XHttpWaper::request_get(url(""), "/target/\xE4\xB8\xAD?q=\xE4\xB8\xAD", "onOk", "onErr");
  ASSERT_TRUE(waitFor(4));
  // A space becomes %20 in path and query alike, and the UTF-8 bytes E4 B8 AD become %E4%B8%AD.
  EXPECT_EQ(got(),
            "\"ok\",\"/target/t/a%20b.txt\"|\"ok\",\"/target/t/c.txt?q=a%20b\"|"
            "\"ok\",\"/target/p%20q\"|\"ok\",\"/target/%E4%B8%AD?q=%E4%B8%AD\"");

  // A download keeps the name as given for the file it saves.
  XHttpWaper::down(url("/data?size=3&f="), "sub/a b.bin", "onOk", "onErr", "");
  ASSERT_TRUE(waitFor(5));
  // The length is given because the body starts with a zero byte, which would end a plain C string
  // at once.
  EXPECT_EQ(dir_.read("sub/a b.bin"), std::string("\0\1\2", 3));
}

TEST_F(XHttpWaperTest, EmptyFunctionNamesMeanNoCall) {
  lhtest::LogCapture log;
  XHttpWaper::request_get(url(""), "/data?size=3", "", "");
  XHttpWaper::request_get(url(""), "/status/404", "", "");
  XHttpWaper::request_get(url(""), "/data?size=3", "onOk", "onErr");  // a marker after them
  // Requests run in order, so the marker's call means that both requests before it have finished.
  ASSERT_TRUE(waitFor(1));
  EXPECT_EQ(got(), "\"ok\",\"\\0\\1\\2\"");
  for (const auto& line : log.texts(engine::LogLevel::Error))
    EXPECT_EQ(line.find("attempt to call"), std::string::npos) << line;
}

TEST_F(XHttpWaperTest, DownSavesTheBodyIntoTheWritableDirectory) {
  // The address is the base followed by the name, so ending the base in f= turns the file name
  // into a query value and leaves size to decide the body.
  XHttpWaper::down(url("/data?size=4000&f="), "sub/dir/file.bin", "onOk", "onErr", "onDowning");
  // The number of progress calls depends on timing, so the wait looks for the final call instead
  // of a count.
  ASSERT_TRUE(pumpUntil([] { return got().find("ok") != std::string::npos; }));
  // Progress passes the file name only, at every tick while the request runs; the save's
  // outcome comes last.
  const std::string all = got();
  const std::string tick = "\"downing\",\"sub/dir/file.bin\"|";
  ASSERT_GE(all.size(), tick.size());
  // A tick is 29 characters and the ending 9. Two ticks make 67, so offsets 0 and 29 are compared
  // and 58 stops the loop before the ending.
  for (std::size_t at = 0; at + tick.size() < all.size(); at += tick.size())
    ASSERT_EQ(all.substr(at, tick.size()), tick) << all;
  EXPECT_TRUE(all.ends_with(tick + "\"ok\",true")) << all;
  std::string expected(4000, '\0');
  // The values repeat every 251 bytes, which fits no power-of-two block, so a lost or swapped
  // block would show.
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<char>(i % 251);
  EXPECT_TRUE(dir_.read("sub/dir/file.bin") == expected);
}

TEST_F(XHttpWaperTest, DownOfAnEmptyBodyReplacesTheFileAndAFailedSaveReportsFalse) {
  std::filesystem::create_directories(dir_.path() / "sub");
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // the download starts.
  std::ofstream(dir_.path() / "sub" / "old.bin") << "previous";
  XHttpWaper::down(url("/data?size=0&f="), "sub/old.bin", "onOk", "onErr", "");
  ASSERT_TRUE(waitFor(1));
  EXPECT_EQ(got(), "\"ok\",true");
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "sub" / "old.bin"));
  EXPECT_EQ(dir_.read("sub/old.bin"), "");

  // A name that would leave the writable directory is refused by the save.
  XHttpWaper::down(url("/data?size=5&f="), "../escape.bin", "onOk", "onErr", "");
  ASSERT_TRUE(waitFor(2));
  // The transfer itself worked, so the refused save goes to the success function with false, not
  // to the error function.
  EXPECT_EQ(got(), "\"ok\",true|\"ok\",false");
  EXPECT_FALSE(std::filesystem::exists(dir_.path().parent_path() / "escape.bin"));
}

}  // namespace
}  // namespace httptest
