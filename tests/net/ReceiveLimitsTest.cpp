/*
 * Passes rows of "socket" settings through ReceiveLimits::fromSettings and compares the resulting
 * limits and log lines with the row, where a bad value leaves its default in force.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Settings.h"
#include "net/ReceiveLimits.h"
#include "tests/support/LogCapture.h"

using Core::Net::ReceiveLimits;

TEST(ReceiveLimits, SettingsOverrideTheDefaultsAndBadValuesAreLoggedAndIgnored) {
  const ReceiveLimits defaults;
  struct Case {
    nlohmann::json socket;
    std::size_t queueBytes, framePackets;
    const char* logLine;  // empty: nothing logged
  };
  // The null row stands for settings without a "socket" entry. Nested name and value pairs become
  // a JSON object, while the bare 7 is a value of the wrong kind. Zero, a negative number, a
  // string and a fraction are each refused.
  const Case cases[] = {
      {nullptr, defaults.queueBytes, defaults.framePackets, ""},
      {{{"queueBytes", 4096}, {"framePackets", 3}}, 4096, 3, ""},
      {{{"queueBytes", 0}},
       defaults.queueBytes,
       defaults.framePackets,
       "socket: setting queueBytes is not a positive whole number, ignored"},
      {{{"framePackets", -2}},
       defaults.queueBytes,
       defaults.framePackets,
       "socket: setting framePackets is not a positive whole number, ignored"},
      {{{"queueBytes", "1MB"}},
       defaults.queueBytes,
       defaults.framePackets,
       "socket: setting queueBytes is not a positive whole number, ignored"},
      {{{"framePackets", 2.5}},
       defaults.queueBytes,
       defaults.framePackets,
       "socket: setting framePackets is not a positive whole number, ignored"},
      {7, defaults.queueBytes, defaults.framePackets,
       "socket: settings are not an object, defaults used"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each row, so that lines logged for an earlier row cannot satisfy or
    // spoil this one.
    lhtest::LogCapture log;
    nlohmann::json root = nlohmann::json::object();
    if (!c.socket.is_null()) root["socket"] = c.socket;
    const auto limits = ReceiveLimits::fromSettings(engine::Settings(root));
    EXPECT_EQ(limits.queueBytes, c.queueBytes) << c.socket.dump();
    EXPECT_EQ(limits.framePackets, c.framePackets) << c.socket.dump();
    // No row sets this limit, so it must keep its default throughout.
    EXPECT_EQ(limits.maxInflatedBytes, defaults.maxInflatedBytes) << c.socket.dump();
    if (*c.logLine)
      EXPECT_TRUE(log.has(c.logLine)) << c.socket.dump();
    else
      EXPECT_TRUE(log.lines().empty()) << c.socket.dump();
  }
}
