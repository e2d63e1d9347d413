#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "snapshot/BandPool.h"

namespace {

// Many encoders at once share the three helpers: every job runs exactly once, and a caller
// returns only when its own jobs have all run, however the helpers are taken.
TEST(BandPoolTest, CallersAtOnceEachGetAllTheirJobsRunOnce) {
  constexpr int kCallers = 8, kBatches = 60, kJobs = 5;
  std::vector<std::atomic<int>> runs(kCallers * kBatches * kJobs);
  std::atomic<int> early{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < kCallers; ++c)
    callers.emplace_back([&, c] {
      for (int b = 0; b < kBatches; ++b) {
        std::vector<std::function<void()>> jobs;
        const int base = (c * kBatches + b) * kJobs;
        for (int j = 0; j < kJobs; ++j)
          jobs.push_back([&runs, i = base + j, j] {
            if (j % 2) std::this_thread::yield();  // uneven jobs, so the helpers interleave
            runs[std::size_t(i)].fetch_add(1);
          });
        snapshot::BandPool::instance().run(jobs);
        for (int j = 0; j < kJobs; ++j)
          if (runs[std::size_t(base + j)].load() != 1) early.fetch_add(1);
      }
    });
  for (auto& t : callers) t.join();
  EXPECT_EQ(early.load(), 0) << "a caller returned before its jobs had run";
  int wrong = 0;
  for (const auto& r : runs) wrong += r.load() == 1 ? 0 : 1;
  EXPECT_EQ(wrong, 0);
}

}  // namespace
