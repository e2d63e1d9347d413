#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The cell indices of one layout member, read off its texts while the layout is parsed: the
// numbers up to the first text that is not a decimal int32 (LayoutNumber), and that text.
// The texts themselves are not kept, except those that are not their number's own spelling
// (" 7", "+7", "007"), so that a message can still quote any entry as written.
class LayoutIndices {
 public:
  void add(std::string_view text);
  void clear();

  const std::vector<std::int32_t>& values() const { return values_; }
  // Entry i of values() as the layout wrote it.
  std::string text(std::size_t i) const;
  // The first entry that is not a decimal int32; none after it is kept.
  const std::optional<std::string>& refused() const { return refused_; }

 private:
  std::vector<std::int32_t> values_;
  std::vector<std::pair<std::size_t, std::string>> spelled_;  // by position, ascending
  std::optional<std::string> refused_;
};
