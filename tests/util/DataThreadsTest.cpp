/*
 * Runs the compression, checksum and encryption helpers on several threads at once and checks that
 * each thread gets its own data back. Workers only count failed rounds, and the verdict comes
 * after all of them are joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "util/Crc32.h"
#include "util/Data.h"
#include "util/SSecurity.h"

namespace {

using namespace Core::Util;
using Bytes = std::vector<std::uint8_t>;

// The socket client runs the gzip pair on its network threads; nothing in these
// helpers may share state between calls (the checksum table is built on first use).
TEST(DataThreads, ConcurrentCodecsAgree) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 40;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is captured by value because the loop changes it while earlier threads run; `failures`
    // is by reference and outlives them through the joins.
    threads.emplace_back([t, &failures] {
      // Lengths run from 3000 to 5585 bytes and the step differs per thread, so data leaking
      // between threads would not match.
      Bytes plain(3000 + 517 * t);
      for (std::size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<std::uint8_t>((i * (t + 3)) % 251);
      }
      const std::uint32_t crc = Crc32::ComputeChecksum(plain);
      const SSecurity::Key key{static_cast<std::uint32_t>(t), 1, 2, 3};
      for (int r = 0; r < kRounds; ++r) {
        Bytes gz;
        Bytes zl;
        Bytes back;
        bool ok = Data::CompressGZib(plain, gz) && Data::DecompressGZib(gz, back) && back == plain;
        ok = ok && Data::CompressZlib(plain, zl) && Data::DecompressZlib(zl, back) && back == plain;
        Bytes sealed = plain;
        ok = ok && SSecurity::xxteaEncode(sealed, key) && sealed != plain &&
             SSecurity::xxteaDecode(sealed, key) && sealed == plain;
        // `back` now holds the zlib result, so this ties the checksum to the inflated bytes.
        ok = ok && Crc32::ComputeChecksum(back) == crc;
        if (!ok) {
          failures.fetch_add(1);
        }
      }
    });
  }
  for (auto& th : threads) {
    th.join();
  }
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
