/*
 * Pins down how a version list is written as JSON, read back and turned into space-separated
 * decimal bytes. The tests build lists in memory, pass them through toJson and, for remote bodies,
 * stringTobin, then compare what fromJson or readRemoteList returns. Three results are kept apart:
 * text that is no list gives an empty optional, a malformed entry is dropped with a warning, and
 * an entry with an unsafe name is dropped with an error and handed back through the refused
 * vector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotupdate/UpdateMgr.h"
#include "hotupdate/VersionItem.h"
#include "hotupdate/VersionList.h"
#include "tests/support/LogCapture.h"

using HotUpdate::UpdateMgr;
using HotUpdate::VersionItem;
using HotUpdate::VersionList;

namespace {

const std::string kDigest = "5d41402abc4b2a76b9719d911017c592";

TEST(VersionList, WritesCompactJsonWithMembersInOrder) {
  EXPECT_EQ(VersionList{}.toJson(), R"({"version_list":[]})");
  VersionList one{{{"a/b.lu", kDigest, 12}}};
  EXPECT_EQ(one.toJson(),
            R"({"version_list":[{"n":"a/b.lu","m":"5d41402abc4b2a76b9719d911017c592","s":12}]})");
  // The writer checks nothing: an empty digest and a negative size go out as they are, and a quote
  // in a name is escaped.
  VersionList odd{{{"q\"x", "m", 0}, {"c", "", -1}}};
  EXPECT_EQ(odd.toJson(),
            R"({"version_list":[{"n":"q\"x","m":"m","s":0},{"n":"c","m":"","s":-1}]})");
  // The stored form of a one-entry list, byte for byte.
  EXPECT_EQ(UpdateMgr::stringTobin(VersionList{{{"a", "b", 1}}}.toJson()),
            "123 34 118 101 114 115 105 111 110 95 108 105 115 116 34 58 91 123 34 110 34 58 34 "
            "97 34 44 34 109 34 58 34 98 34 44 34 115 34 58 49 125 93 125");
}

TEST(VersionList, ReadsBackWhatItWritesAndToleratesMissingMembers) {
  // The edge values must survive the round trip: 2147483647 is the largest 32-bit signed size, and
  // "..hidden" begins with two dots without being a parent step.
  VersionList list{{{"c347e2f1c99fe32d7eb6c7b4735facd2/main.lu", kDigest, 120},
                    {"android/ui.ab", "0123456789abcdef0123456789abcdef", 2147483647},
                    {"..hidden", "x", 0}}};
  EXPECT_EQ(VersionList::fromJson(list.toJson()), list);
  // White space and member order of other writers do not matter.
  EXPECT_EQ(VersionList::fromJson(R"( { "version_list" : [ {"s":3, "m":"d", "n":"a"} ] } )"),
            (VersionList{{{"a", "d", 3}}}));
  EXPECT_EQ(VersionList::fromJson(R"({"version_list":[{"n":"a"}]})"),
            (VersionList{{{"a", "", 0}}}));
  // A null or absent member gives a list with no entries, which is a valid result and differs from
  // the empty optional that garbage yields.
  EXPECT_EQ(VersionList::fromJson(R"({"version_list":null})"), VersionList{});
  EXPECT_EQ(VersionList::fromJson(R"({"other":1})"), VersionList{});
}

TEST(VersionList, GarbageAndTruncatedTextsAreNoList) {
  // The last two texts are one character away from valid: one lacks its closing "]}", the other
  // has a stray "x" after a complete object. A valid beginning is therefore not enough for a list.
  const std::string texts[] = {
      "",
      "{",
      "[]",
      "null",
      "garbage",
      R"({"version_list":{}})",
      R"({"version_list":"a"})",
      R"({"version_list":[{"n":"a","m":"b","s":1})",
      R"({"version_list":[{"n":"a","m":"b","s":1}]}x)",
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t);
    EXPECT_FALSE(VersionList::fromJson(t).has_value());
  }
}

TEST(VersionList, MalformedEntriesAreDroppedAndLogged) {
  lhtest::LogCapture log;
  // Six entries break a rule: not an object, a number as name, a string as size, 3000000000 above
  // the 32-bit range, a fractional size and an array as digest. Only "ok" stays, and each dropped
  // entry costs one warning.
  const auto list = VersionList::fromJson(
      R"({"version_list":[1,{"n":5},{"n":"a","s":"12"},{"n":"b","s":3000000000},)"
      R"({"n":"c","s":1.5},{"n":"d","m":[]},{"n":"ok","m":"x","s":1}]})");
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (VersionList{{{"ok", "x", 1}}}));
  EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 6u);

  // An entry nested far deeper than any stack is skipped like the others.
  const std::size_t depth = 200000;
  // The 200000 opening and closing brackets form a single array element. A reader that recursed
  // once per level would exhaust the stack here instead of reaching the "ok" entry.
  const auto deep =
      VersionList::fromJson(R"({"version_list":[)" + std::string(depth, '[') +
                            std::string(depth, ']') + R"(,{"n":"ok","m":"x","s":1}]})");
  ASSERT_TRUE(deep);
  EXPECT_EQ(*deep, (VersionList{{{"ok", "x", 1}}}));
}

TEST(VersionList, NamesLeavingTheWritableDirectoryAreRefused) {
  // The check has to look at the name left after the digest is removed, since that is the one
  // written. ".d41d." looks harmless until "d41d" is cut out and ".." remains. Backslashes are
  // refused even without dots, as are an empty name and one ending in a slash.
  struct Case {
    std::string n, m;
  } hostile[] = {
      {"/etc/passwd", "x"},   {"../x", "x"}, {"a/../../x", "x"},
      {"a/..", "x"},          {"..", "x"},   {"a\\..\\b", "x"},
      {"a\\b", "x"},          {"", "x"},     {"dir/", "x"},
      {".d41d.", "d41d"},      // the written name would be ".."
      {"a/.d41d./b", "d41d"},  // and here "a/../b"
      {"d41d", "d41d"},        // and here nothing at all
  };
  for (const auto& c : hostile) {
    SCOPED_TRACE(c.n);
    lhtest::LogCapture log;
    // The bad entry sits between two good ones, so the test also shows that refusing it neither
    // stops the reading nor disturbs the order of its neighbours.
    const VersionList given{{{"safe/a", "m1", 1}, {c.n, c.m, 2}, {"safe/b", "m2", 3}}};
    std::vector<VersionItem> refused;
    const auto list = VersionList::fromJson(given.toJson(), &refused);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (VersionList{{{"safe/a", "m1", 1}, {"safe/b", "m2", 3}}}));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], (VersionItem{c.n, c.m, 2}));
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
  }
  // Look-alikes that stay inside.
  for (const std::string name : {"..a", "a..b", "a/..b/c", ".hidden", "a/./b", "x/y/z.ab"}) {
    // None of these names contains "d41d", so removing the digest changes nothing and the name is
    // judged as it stands.
    SCOPED_TRACE(name);
    EXPECT_TRUE((VersionItem{name, "d41d", 0}.hasSafeName()));
  }
  // A name with a NUL byte never reaches the disk either.
  std::vector<VersionItem> refused;
  // The raw string leaves the escape to the JSON reader, which turns it into a real NUL inside the
  // name. A C file API would stop there and see just "a".
  const auto list =
      VersionList::fromJson(R"({"version_list":[{"n":"a\u0000b","m":"x","s":1}]})", &refused);
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->version_list.empty());
  EXPECT_EQ(refused.size(), 1u);
}

TEST(VersionList, LocalNameDropsEveryOccurrenceOfTheDigest) {
  EXPECT_EQ((VersionItem{"dir/file", "ab12", 0}.localName()), "dir/file");
  EXPECT_EQ((VersionItem{"dir/fileab12", "ab12", 0}.localName()), "dir/file");
  EXPECT_EQ((VersionItem{"ab12/xab12yab12", "ab12", 0}.localName()), "/xy");
  // Matches do not overlap: the first "aa" of "aaa" goes and a single "a" is left.
  EXPECT_EQ((VersionItem{"aaa", "aa", 0}.localName()), "a");
  // An empty digest must leave the name alone; a plain search for an empty string matches at every
  // position, so a removal loop needs this case handled.
  EXPECT_EQ((VersionItem{"name", "", 0}.localName()), "name");
}

TEST(VersionList, RemoteBodiesThatDoNotDecodeOrParseAreNoList) {
  // The first two bodies fail as format errors, one for a token that is no number and one for the
  // empty token between two spaces. 340 is a number but does not fit a byte, which is logged as an
  // overflow instead.
  struct Case {
    std::string body, logged;
  } cases[] = {
      {"123 34 x", "vjbin格式化错误Unable to parse "},
      {"123  34", "vjbin格式化错误Unable to parse "},
      {"123 340", "vjbin溢出OverflowException"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    lhtest::LogCapture log;
    EXPECT_FALSE(UpdateMgr::readRemoteList(c.body).has_value());
    EXPECT_TRUE(log.has(c.logged));
  }
  // Truncated in the middle of a record: decodes, but is no JSON.
  const std::string whole = UpdateMgr::stringTobin(VersionList{{{"a", "b", 1}}}.toJson());
  EXPECT_FALSE(UpdateMgr::readRemoteList(whole.substr(0, whole.size() / 2 - 1)).has_value());
  std::vector<VersionItem> refused;
  // Since the writer lets unsafe names through, it can produce the hostile body itself. The
  // refusal must still reach the caller after the extra decoding step.
  const auto hostile =
      UpdateMgr::stringTobin(VersionList{{{"../../boot", "b", 1}, {"a", "c", 2}}}.toJson());
  EXPECT_EQ(UpdateMgr::readRemoteList(hostile, &refused), (VersionList{{{"a", "c", 2}}}));
  EXPECT_EQ(refused, (std::vector<VersionItem>{{"../../boot", "b", 1}}));
}

}  // namespace
