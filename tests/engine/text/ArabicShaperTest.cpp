#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/ArabicShaper.h"

namespace {

TEST(ArabicShaperTest, LettersTakeTheirJoinedFormsInDisplayOrder) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases{
      // beh beh: final then initial once reversed for display
      {"two joined letters", "\u0628\u0628", "\uFE90\uFE91"},
      // beh beh beh: final, medial, initial
      {"three", "\u0628\u0628\u0628", "\uFE90\uFE92\uFE91"},
      // alef does not join the next letter: beh after it stands alone
      {"a non-joining letter", "\u0627\u0628", "\uFE8F\uFE8D"},
      // lam alef becomes one ligature; seen before it joins: seen initial, lam-alef final
      {"lam-alef ligature", "\u0633\u0644\u0627", "\uFEFC\uFEB3"},
      // Latin first: a left-to-right line with the Arabic run reversed inside it
      {"mixed", "ab \u0628\u0628", "ab \uFE90\uFE91"},
      {"no Arabic", "hello, world", "hello, world"},
      {"empty", "", ""},
      // each line on its own
      {"lines", "\u0628\u0628\nab", "\uFE90\uFE91\nab"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::ArabicShaper::fix(c.in), c.out) << c.name;
}

TEST(ArabicShaperTest, BadBytesAndHugeLinesDoNotBreakIt) {
  const std::string bad = "\xFF\xFE\u0628";
  EXPECT_NO_THROW(engine::ArabicShaper::fix(bad));
  const std::string huge(engine::ArabicShaper::kMaxLineChars * 5, 'a');
  EXPECT_EQ(engine::ArabicShaper::fix(huge), huge);
}

}  // namespace
