#pragma once

#include <string>
#include <string_view>

namespace engine {

// Turns text with Arabic in it into what a left-to-right text component can draw: each letter
// in its contextual form (isolated, initial, medial, final; lam-alef ligatures) by the Unicode
// joining tables, and each line in display order by the bidirectional algorithm. Text without
// right-to-left letters comes back unchanged. UTF-8 in and out.
class ArabicShaper {
 public:
  // Lines longer than this many characters are left as they are.
  static constexpr std::size_t kMaxLineChars = 1 << 16;

  static std::string fix(std::string_view text);
};

}  // namespace engine
