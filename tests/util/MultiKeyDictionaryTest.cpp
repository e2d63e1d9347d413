/*
 * Checks a two-level dictionary whose indexer inserts a missing outer key while ContainsKey only
 * looks. The size and emptiness checks after each lookup are what expose an unwanted insertion.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/MultiKeyDictionary.h"

namespace {

using Core::Util::MultiKeyDictionary;

TEST(MultiKeyDictionary, IndexerCreatesContainsKeyDoesNot) {
  MultiKeyDictionary<std::string, int, double> d;
  EXPECT_FALSE(d.ContainsKey("hero", 1));
  EXPECT_TRUE(d.empty());  // looking creates nothing

  auto& inner = d["hero"];  // a missing key yields a new, empty inner dictionary
  EXPECT_TRUE(inner.empty());
  EXPECT_TRUE(d.contains("hero"));
  EXPECT_FALSE(d.ContainsKey("hero", 1));

  d["hero"][1] = 2.5;
  d["boss"][7] = 9.0;
  EXPECT_TRUE(d.ContainsKey("hero", 1));
  EXPECT_FALSE(d.ContainsKey("hero", 7));
  EXPECT_TRUE(d.ContainsKey("boss", 7));
  EXPECT_EQ(d["hero"].at(1), 2.5);
  EXPECT_EQ(d.size(), 2u);

  // Going through a const reference requires ContainsKey to be a const member, which an inserting
  // lookup could not be.
  const auto& view = d;
  EXPECT_TRUE(view.ContainsKey("boss", 7));
  EXPECT_FALSE(view.ContainsKey("none", 7));
  EXPECT_EQ(d.size(), 2u);
}

}  // namespace
