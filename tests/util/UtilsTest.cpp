/*
 * Checks the helpers that need no scene: file names, interpolation, speed, MD5, ids, upper-case
 * detection, dates and local time. Most tests walk a table of inputs and expected results, with
 * the edge cases in the same table as the plain ones. Those that depend on locale or time zone set
 * the environment through ScopedEnv, which puts the old value back at the end of the scope. Where
 * a date is out of range, the captured log is checked too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "tests/support/LogCapture.h"
#include "util/Utils.h"

namespace {

using Core::Util::Utils;

// Sets an environment variable for one scope and restores it after.
class ScopedEnv {
 public:
  // Keeps the name as a bare pointer, so it must outlive the object; the callers pass string
  // literals. The old value is copied into a string because setenv may invalidate what getenv
  // returned. tzset makes the C library read TZ again.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    setenv(name, value, 1);
    tzset();
  }
  // An empty old_ means the variable did not exist, which differs from existing with an empty
  // value, so it is removed and not set to "".
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
    tzset();
  }
  // A copy would restore the variable a second time, possibly in the middle of another scope.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Utils, GetFileNameByPath) {
  struct Case {
    const char* path;
    std::optional<std::string> expected;
  };
  // The result lies between the last "/" and the last "." after it, so "b.tar.gz" loses just
  // ".gz". An empty path gives no value, whereas "dir/" gives an empty name.
  const Case cases[] = {
      {"a/b/c.d", "c"},
      {"scenes/Level1.scene", "Level1"},
      {"Level1.scene", "Level1"},
      {"a/b.tar.gz", "b.tar"},
      {"a.b/c", "c"},  // last "." before the last "/"
      {"dir/noext", "noext"},
      {"plain", "plain"},
      {"dir/", ""},
      {"dir/.hidden", ""},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::GetFileNameByPath(c.path), c.expected) << c.path;
  }
}

TEST(Utils, GetLerpStopsShortOfTheTarget) {
  const glm::vec3 p1(1, 2, 3);
  const glm::vec3 p2(4, 6, 3);  // distance 5
  struct Case {
    float reduce;
    glm::vec3 expected;
  };
  // The fraction travelled is (distance - reduce) / distance. With distance 5 and reduce 1 it is
  // 0.8, giving (3.4, 5.2, 3); with reduce 100 it would be negative and is held at 0, which is p1.
  const Case cases[] = {
      {0.0f, p2},  {1.0f, glm::vec3(1 + 3 * 0.8f, 2 + 4 * 0.8f, 3)}, {5.0f, p1}, {100.0f, p1},
      {-5.0f, p2},  // t is clamped to 1: never past the target
  };
  for (const auto& c : cases) {
    const glm::vec3 got = Utils::GetLerp(p1, p2, c.reduce);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.reduce;
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.reduce;
    EXPECT_NEAR(got.z, c.expected.z, 1e-5f) << c.reduce;
  }
  const glm::vec3 same = Utils::GetLerp(p1, p1, 1.0f);
  EXPECT_EQ(same, p1);  // no NaN from 0/0
}

TEST(Utils, CalculateActorSpeedIgnoresHeight) {
  const glm::vec3 a(0, 0, 0);
  // On the ground the distance is 5, from 3 and 4, so 2 seconds give 2.5; the 100 in y must not
  // count. A time of zero or less yields -1.
  const glm::vec3 b(3, 100, 4);
  EXPECT_FLOAT_EQ(Utils::CalculateActorSpeed(a, b, 2.0f), 2.5f);
  EXPECT_FLOAT_EQ(Utils::CalculateActorSpeed(b, a, 0.5f), 10.0f);
  EXPECT_FLOAT_EQ(Utils::CalculateActorSpeed(a, glm::vec3(0, 9, 0), 1.0f), 0.0f);
  EXPECT_EQ(Utils::CalculateActorSpeed(a, b, 0.0f), -1.0f);
  EXPECT_EQ(Utils::CalculateActorSpeed(a, b, -0.1f), -1.0f);
}

TEST(Utils, MD5IsUpperCaseHex) {
  struct Case {
    const char* text;
    const char* digest;
  };
  // RFC 1321 test suite, plus non-ASCII text hashed as its UTF-8 bytes.
  const Case cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
      {"中文", "A7BAC2239FCDCB3A067903D8077C4A07"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::MD5(c.text), c.digest) << c.text;
  }
}

TEST(Utils, GenIDCountsUpFromOneMillion) {
  // The first call of this process; no other test here takes ids.
  EXPECT_EQ(Utils::GenID(), 1000000);
  EXPECT_EQ(Utils::GenID(), 1000001);
  EXPECT_EQ(Utils::GenID(), 1000002);
}

TEST(Utils, StringContainUpper) {
  struct Case {
    const char* text;
    bool expected;
  };
  // "@", "[", "`" and "{" are the ASCII neighbours of the two letter ranges and catch a bound that
  // is off by one. Upper-case letters outside ASCII do not count.
  const Case cases[] = {{"", false},    {"abc", false},  {"abC", true},
                        {"Z", true},    {"@[`{", false}, {"中文", false},
                        {"ÄÖÜ", false}, {"123A", true},  {"lower_case9", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::StringContainUpper(c.text), c.expected) << c.text;
  }
}

TEST(Utils, GetDateObjectAddsSecondsToTheEpochDate) {
  using namespace std::chrono;
  EXPECT_EQ(Utils::GetDateObject(0), Utils::startTime);
  const auto d = Utils::GetDateObject(86400LL * 365 + 3661);  // 1971-01-01 01:01:01
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(year_month_day(floor<days>(*d)), 1971y / January / 1);
  // The time point counts ticks of 100 nanoseconds, ten million to the second.
  EXPECT_EQ(d->time_since_epoch().count(), (86400LL * 365 + 3661) * 10'000'000);
  const auto before = Utils::GetDateObject(-1);
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(year_month_day(floor<days>(*before)), 1969y / December / 31);
  // Both ends of the calendar, then one second past each.
  EXPECT_TRUE(Utils::GetDateObject(253402300799LL).has_value());
  EXPECT_TRUE(Utils::GetDateObject(-62135596800LL).has_value());
  // Capturing starts after the valid dates, so the three errors counted below belong to the three
  // refused ones.
  lhtest::LogCapture log;
  EXPECT_FALSE(Utils::GetDateObject(253402300800LL).has_value());
  EXPECT_FALSE(Utils::GetDateObject(-62135596801LL).has_value());
  EXPECT_FALSE(Utils::GetDateObject(INT64_MAX).has_value());
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 3u);
}

TEST(Utils, GetDateStringBySecondInTheNeutralLocale) {
  for (const char* name : {"C", "C.UTF-8", "POSIX"}) {
    ScopedEnv lc("LC_ALL", name);
    // Day 40 after January 1 is February 10, as January has 31 days. Month and day differ here, so
    // swapping them would show.
    EXPECT_EQ(Utils::GetDateStringBySecond(86400LL * 40 + 9 * 3600 + 7 * 60), "02/10/1970 09:07")
        << name;
  }
  ScopedEnv lc("LC_ALL", "C");
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  // Seconds are cut off towards the past: 1700000000 is 22:13:20 and prints as 22:13.
  const Case cases[] = {
      {0, "01/01/1970 00:00"},
      {59, "01/01/1970 00:00"},  // short time has no seconds
      {86400LL * 365 + 13 * 3600 + 5 * 60, "01/01/1971 13:05"},
      {-60, "12/31/1969 23:59"},
      {1700000000, "11/14/2023 22:13"},
      {253402300799LL, "12/31/9999 23:59"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utils::GetDateStringBySecond(c.seconds), c.text) << c.seconds;
  }
  lhtest::LogCapture log;
  // A date that cannot be represented gives an empty string and one logged error, not an
  // exception.
  EXPECT_EQ(Utils::GetDateStringBySecond(INT64_MIN), "");
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
}

TEST(Utils, GetTimeSecondsIsLocalWallClock) {
  // POSIX "UTC-8" means eight hours east of Greenwich.
  struct Case {
    const char* tz;
    std::int64_t offset;
  };
  // The sign in a POSIX zone name is reversed: "UTC+5:30" lies west of Greenwich, so local time is
  // 19800 seconds behind.
  const Case cases[] = {{"UTC0", 0}, {"UTC-8", 8 * 3600}, {"UTC+5:30", -(5 * 3600 + 1800)}};
  for (const auto& c : cases) {
    ScopedEnv tz("TZ", c.tz);
    // The clock may tick during the call, so the result is held between two readings instead of
    // compared with one. std::time does not depend on TZ, so the offset is added to both.
    const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t got = Utils::GetTimeSeconds();
    const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_GE(got, before + c.offset) << c.tz;
    EXPECT_LE(got, after + c.offset) << c.tz;
  }
}

}  // namespace
