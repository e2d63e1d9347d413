/*
 * Checks how NetUtil tells an IPv4 literal from other text and turns a literal or a local name
 * into an address.
 */
#include <gtest/gtest.h>

#include "net/NetUtil.h"
#include "tests/support/LogCapture.h"

using Core::Net::NetUtil;

TEST(NetUtil, FindsDottedQuadsAnywhereInTheText) {
  struct Case {
    const char* text;
    bool ip;
  };
  // Digits are matched without a range check, so 999 passes as a part, but a letter or a fourth
  // digit touching the quad rules it out.
  const Case cases[] = {
      {"127.0.0.1", true},         {"host 10.1.2.3:80", true},
      {"999.999.999.999", true},   {"1.2.3", false},
      {"game.example.com", false}, {"1.2.3.4567", false},
      {"a1.2.3.4", false},         {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NetUtil::IsIPAddress(c.text), c.ip) << c.text;
}

TEST(NetUtil, DottedQuadConnectsOverIPv4AsGiven) {
  std::string address;
  // Starts as the opposite family, so the check below proves that the call wrote it.
  auto family = NetUtil::ADDRESSFAM::IPv6;
  NetUtil::getIpAndFamily("127.0.0.1", address, family);
  EXPECT_EQ(address, "127.0.0.1");
  EXPECT_EQ(family, NetUtil::ADDRESSFAM::IPv4);
  EXPECT_EQ(NetUtil::GetIPv6("10.0.0.1"), "10.0.0.1&&ipv4");
}

TEST(NetUtil, ResolvesLocalNamesAndRefusesEmptyOnes) {
  EXPECT_FALSE(NetUtil::GetIPAddress("", NetUtil::ADDRESSFAM::IPv4).has_value());
  // "localhost" comes from the hosts file; no network involved.
  EXPECT_EQ(NetUtil::GetIPAddress("localhost", NetUtil::ADDRESSFAM::IPv4).value_or("?"),
            "127.0.0.1");
}
