/*
 * Feeds JSON texts to the layout reader and checks which members it keeps, what it refuses and
 * which failure it reports first. The reader is given a list of members with their kinds, and the
 * order of that list, not of the text, decides between several failures. The index list is also
 * tested on its own, and the last test holds the partial grid reads of both map records to the
 * same errors as their full reads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "map/LayoutIndices.h"
#include "map/LayoutReader.h"
#include "map/MapError.h"
#include "map/MapOutputData.h"
#include "map/SceneInfo.h"
#include "tests/support/LogCapture.h"

namespace {

using Kind = LayoutReader::Kind;
using Texts = std::vector<std::string>;

// The order matters to the tests below: name comes before marks, so when both are wrong, name is
// the one reported.
const LayoutReader::Member kMembers[] = {
    {"name", Kind::Text},       {"list", Kind::Texts},         {"cells", Kind::Indices},
    {"tag", Kind::CheckedText}, {"marks", Kind::CheckedTexts},
};

// The MapError(Json) message for a text, or "" when it reads.
std::string failure(const std::string& text) {
  // Besides returning the message, the helper checks that the error is of the Json kind and was
  // logged, so each caller gets those checks too.
  lhtest::LogCapture log;
  try {
    LayoutReader in(text, kMembers);
  } catch (const MapError& e) {
    EXPECT_EQ(e.kind(), MapError::Kind::Json);
    EXPECT_TRUE(log.has(e.what()));
    return e.what();
  }
  return "";
}

TEST(LayoutReaderTest, KeepsTheListedMembersAsTheirKindsSay) {
  // The name inside "other" and the one in the nested arrays must not replace the top-level one,
  // and "Name" differs by case. In cells, "x" is not a number, so the list ends there with 1 and
  // 2, and the "3" after it is dropped without an error from the reader.
  const LayoutReader in(R"({"other": {"name": 5, "list": [1, {}]}, "name": "forest",
      "list": ["a", "", "b"], "cells": ["1", " +2 ", "x", "3"], "tag": "t", "marks": ["m"],
      "deep": [[["name"]]], "Name": 7})",
                        kMembers);
  EXPECT_EQ(in.text("name"), "forest");
  EXPECT_EQ(in.texts("list"), (Texts{"a", "", "b"}));
  EXPECT_EQ(in.indices("cells").values(), (std::vector<std::int32_t>{1, 2}));
  // An ASSERT, because the next line dereferences the refused text.
  ASSERT_TRUE(in.indices("cells").refused());
  EXPECT_EQ(*in.indices("cells").refused(), "x");
}

TEST(LayoutReaderTest, LastOccurrenceCountsAndNullReadsAsAbsent) {
  struct Case {
    const char* text;
    std::string name;
    Texts list;
  };
  // Type checks apply to the value that finally counts, so an early 5 or [1] does no harm once a
  // good value follows, and a null that follows "a" leaves the member empty.
  const Case cases[] = {
      {R"({"name": "a", "name": "b"})", "b", {}},
      {R"({"name": 5, "name": "b"})", "b", {}},  // the wrong first value no longer counts
      {R"({"name": "a", "name": null})", "", {}},
      {R"({"list": ["a"], "list": ["b", "c"]})", "", {"b", "c"}},
      {R"({"list": [1], "list": ["c"]})", "", {"c"}},
      {R"({"list": null})", "", {}},
      {R"({})", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LayoutReader in(c.text, kMembers);
    EXPECT_EQ(in.text("name"), c.name);
    EXPECT_EQ(in.texts("list"), c.list);
  }
}

TEST(LayoutReaderTest, FailuresComeInTheOrderTheMembersAreListed) {
  struct Case {
    const char* text;
    std::string message;  // "" when the text reads
  };
  const Case cases[] = {
      {"", "not JSON: "},
      {R"({"name": "a")", "not JSON: "},
      {R"({"name": "a"} x)", "not JSON: "},
      {R"({"list": [1e999]})", "not JSON: "},
      {R"(["name"])", "the top level is not a JSON object"},
      {R"("text")", "the top level is not a JSON object"},
      {"null", "the top level is not a JSON object"},
      // Listed later, failing first in the text: the order of the list decides.
      {R"({"marks": 1, "name": 2})", "member name is not a string"},
      {R"({"tag": [], "list": {}})", "member list is not an array of strings"},
      {R"({"cells": ["1", null]})", "member cells is not an array of strings"},
      {R"({"cells": ["1", ["2"]]})", "member cells is not an array of strings"},
      {R"({"list": ["a", {"b": "c"}]})", "member list is not an array of strings"},
      {R"({"tag": true})", "member tag is not a string"},
      {R"({"marks": "m"})", "member marks is not an array of strings"},
      // Members that are not listed may hold anything.
      {R"({"other": [1, {"name": 5}], "Name": 5})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string got = failure(c.text);
    if (c.message.empty()) {
      EXPECT_EQ(got, "");
    } else {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // It lets the parser's own words follow "not JSON: ".
      EXPECT_EQ(got.rfind("map layout: " + c.message, 0), 0u) << got;
    }
  }
  // A parse failure is the parser's own message.
  EXPECT_NE(failure(R"({"name": "a")").find("parse_error"), std::string::npos);
}

TEST(LayoutReaderTest, NestingPastTheLimitIsRefused) {
  // The top-level object is one level: 255 arrays inside it reach the limit of 256.
  const auto layout = [](std::size_t arrays) {
    return R"({"name": "a", "other": )" + std::string(arrays, '[') + std::string(arrays, ']') + "}";
  };
  // 255 arrays plus the object make 256 levels and still read, while 256 arrays make 257. The text
  // with a million arrays must end in the same plain error.
  EXPECT_EQ(failure(layout(255)), "");
  EXPECT_EQ(failure(layout(256)), "map layout: not JSON: nested deeper than 256 levels");
  EXPECT_EQ(failure(layout(1000000)), "map layout: not JSON: nested deeper than 256 levels");
}

TEST(LayoutIndicesTest, EntriesAreQuotedAsWritten) {
  LayoutIndices indices;
  const char* texts[] = {"12", " 7", "+7", "007", "-0", "-5", "0", "-2147483648", "2147483647 "};
  for (const char* t : texts) indices.add(t);
  EXPECT_EQ(indices.values(),
            (std::vector<std::int32_t>{12, 7, 7, 7, 0, -5, 0, INT32_MIN, INT32_MAX}));
  // The value and the written form are kept side by side: "-0" has the value 0 but is still quoted
  // as "-0", and the blank after 2147483647 stays.
  for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(indices.text(i), texts[i]);
  EXPECT_FALSE(indices.refused());
  // The first text that is not an int32 stops the list.
  indices.add("2147483648");
  // A good number, but it comes after the refused one, so the size stays at 9.
  indices.add("3");
  EXPECT_EQ(indices.values().size(), std::size(texts));
  ASSERT_TRUE(indices.refused());
  EXPECT_EQ(*indices.refused(), "2147483648");
  // Clearing also forgets the refusal, so the list can be filled again.
  indices.clear();
  EXPECT_TRUE(indices.values().empty());
  EXPECT_FALSE(indices.refused());
}

// A grid map reads only part of a layout, but must fail on it exactly as the whole record
// does: for every member, that member and every later one hold the wrong type.
TEST(LayoutReaderTest, GridReadsFailAsTheWholeRecordDoes) {
  const auto wrongFrom = [](const std::vector<std::string>& names, std::size_t first) {
    std::string text = "{";
    // The test and the decrement are one step, so the unsigned index stops at first even when that
    // is 0. With first at 12 of the 14 scene names, the text is {"cameraParams": {}, "mapOffsetY":
    // 7}.
    for (std::size_t i = names.size(); i-- > first;) {  // in the text, later members first
      text += "\"" + names[i] + "\": " + (i % 2 ? "{}" : "7") + (i > first ? ", " : "");
    }
    return text + "}";
  };
  const auto message = [](auto read, const std::string& text) {
    lhtest::LogCapture log;
    try {
      read(text);
    } catch (const MapError& e) {
      return std::string(e.what());
    }
    // Returned when nothing was thrown. It contains no member name, so the search for one in the
    // whole read's message then fails.
    return std::string("read");
  };
  // Listed in the order in which the record reports failures. A name moved here without the same
  // move in the record makes the test fail.
  const std::vector<std::string> scene = {
      "name",        "enableBrokens", "scenePos",   "unableGrids", "grassGrids",
      "shelters",    "waters",        "grasses",    "mapGridX",    "mapGridY",
      "mapGridSize", "mapOffsetX",    "mapOffsetY", "cameraParams"};
  for (std::size_t i = 0; i < scene.size(); ++i) {
    const std::string text = wrongFrom(scene, i);
    SCOPED_TRACE(text);
    const std::string whole = message([](const std::string& t) { SceneInfo::fromJson(t); }, text);
    // The blank after the name keeps a longer name with the same beginning from matching.
    EXPECT_NE(whole.find("member " + scene[i] + " "), std::string::npos) << whole;
    EXPECT_EQ(message([](const std::string& t) { SceneInfo::gridFromJson(t); }, text), whole);
  }
  const std::vector<std::string> flat = {"name",       "unableGrids",  "buildedGrids", "mapGridX",
                                         "mapGridY",   "mapGridSizeX", "mapGridSizeY", "mapOffsetX",
                                         "mapOffsetY", "cameraParams"};
  for (std::size_t i = 0; i < flat.size(); ++i) {
    const std::string text = wrongFrom(flat, i);
    SCOPED_TRACE(text);
    const std::string whole =
        message([](const std::string& t) { Map2D::MapOutputData::fromJson(t); }, text);
    EXPECT_NE(whole.find("member " + flat[i] + " "), std::string::npos) << whole;
    EXPECT_EQ(message([](const std::string& t) { Map2D::MapOutputData::gridFromJson(t); }, text),
              whole);
  }
}

}  // namespace
