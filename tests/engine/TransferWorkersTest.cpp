#include <curl/curl.h>
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/TransferWorkers.h"

namespace {

using engine::TransferWorkers;

// A job that is held up (a slow server) never holds back the next one: it gets a worker of its
// own.
TEST(TransferWorkersTest, AJobNeverWaitsBehindABlockedOne) {
  auto& pool = TransferWorkers::instance();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> firstDone, secondDone;
  ASSERT_TRUE(pool.submit([&, released](CURL*) {
    released.wait();
    firstDone.set_value();
  }));
  ASSERT_TRUE(pool.submit([&](CURL*) { secondDone.set_value(); }));
  secondDone.get_future().wait();  // would hang if the second job queued behind the first
  release.set_value();
  firstDone.get_future().wait();
}

// Transfers get a handle, file reads none; whatever a job set on its handle is gone for the
// next job, whichever worker runs it.
TEST(TransferWorkersTest, TransfersGetACleanHandleAndOtherJobsNone) {
  auto& pool = TransferWorkers::instance();
  static int marker = 0;
  for (int i = 0; i < 4; ++i) {
    std::promise<bool> leftOver;
    ASSERT_TRUE(pool.submit([&](CURL* curl) {
      char* priv = nullptr;
      curl_easy_getinfo(curl, CURLINFO_PRIVATE, &priv);
      curl_easy_setopt(curl, CURLOPT_PRIVATE, &marker);
      leftOver.set_value(curl == nullptr || priv != nullptr);
    }));
    EXPECT_FALSE(leftOver.get_future().get()) << "job " << i;
    std::promise<bool> handed;
    ASSERT_TRUE(pool.submit([&](CURL* curl) { handed.set_value(curl != nullptr); }, false));
    EXPECT_FALSE(handed.get_future().get()) << "job " << i;
  }
}

// A job that throws is logged; its worker goes on with the next.
TEST(TransferWorkersTest, AThrowingJobIsLoggedAndTheWorkersGoOn) {
  std::promise<std::string> logged;
  bool once = false;
  auto previous = engine::Log::setSink([&](engine::LogLevel, std::string_view line) {
    if (!once && line.find("boom") != std::string_view::npos) {
      once = true;
      logged.set_value(std::string(line));
    }
  });
  auto& pool = TransferWorkers::instance();
  ASSERT_TRUE(pool.submit([](CURL*) { throw std::runtime_error("boom"); }));
  EXPECT_EQ(logged.get_future().get(), "HTTP worker job failed: boom");
  engine::Log::setSink(previous);
  std::promise<void> after;
  ASSERT_TRUE(pool.submit([&](CURL*) { after.set_value(); }));
  after.get_future().wait();
}

TEST(TransferWorkersTest, ErrorTextAddsTheDetailWhenThereIsOne) {
  EXPECT_EQ(TransferWorkers::errorText(CURLE_COULDNT_CONNECT, ""), "Couldn't connect to server");
  EXPECT_EQ(TransferWorkers::errorText(CURLE_COULDNT_CONNECT, "port 9"),
            "Couldn't connect to server: port 9");
}

}  // namespace
