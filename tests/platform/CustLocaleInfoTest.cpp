/*
 * Checks the conversion between CustLocaleInfo and its JSON text in both directions. Reading takes
 * the members in either order, ignores additional ones and turns a missing or null code into an
 * empty string; text that is no complete JSON object, or a code of another type, throws
 * FormatError. Writing escapes quotes, so its output can be read back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CustLocaleInfo.h"

namespace {

using platform::CustLocaleInfo;

struct ReadCase {
  std::string text;
  // Country code first, then language code.
  CustLocaleInfo expected;
};

TEST(CustLocaleInfoTest, ReadsBothMembersWhateverTheirOrder) {
  const std::vector<ReadCase> cases = {
      {R"({"countryCode":"VG","languageCode":"en"})", {"VG", "en"}},
      {R"( {"languageCode":"zh","countryCode":"CN","extra":1} )", {"CN", "zh"}},
      {R"({"languageCode":"ja"})", {"", "ja"}},
      {R"({"countryCode":null,"languageCode":"ko"})", {"", "ko"}},
      {R"({})", {"", ""}},
      {R"({"countryCode":"\u4e2d"})", {"中", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CustLocaleInfo::fromJson(c.text), c.expected);
  }
}

TEST(CustLocaleInfoTest, TextThatIsNotTheExpectedJsonFails) {
  const std::vector<std::string> bad = {
      "",
      "zh-CN",
      R"({"countryCode":"VG")",
      R"(["VG","en"])",
      R"("VG")",
      R"({"countryCode":86,"languageCode":"zh"})",
      R"({"countryCode":"CN","languageCode":["zh"]})",
  };
  for (const auto& text : bad) {
    SCOPED_TRACE(text);
    try {
      CustLocaleInfo::fromJson(text);
      // Reached only if fromJson returned. An exception of another type passes the handler below
      // and fails the test.
      ADD_FAILURE() << "accepted";
    } catch (const CustLocaleInfo::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find("locale JSON"), std::string::npos);
    }
  }
}

TEST(CustLocaleInfoTest, WritesWhatItReads) {
  CustLocaleInfo info{"VG", "en \"x\""};
  EXPECT_EQ(info.toJson(), R"({"countryCode":"VG","languageCode":"en \"x\""})");
  EXPECT_EQ(CustLocaleInfo::fromJson(info.toJson()), info);
}

}  // namespace
