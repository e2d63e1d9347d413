#include "map/LayoutIndices.h"

#include <algorithm>

#include "map/LayoutNumber.h"

namespace {

// Whether a text LayoutNumber read as an int32 is exactly how std::to_string writes it: no
// space, no plus sign, no leading zero, no "-0".
bool ownSpelling(std::string_view text) {
  const std::size_t first = !text.empty() && text.front() == '-' ? 1 : 0;
  if (first >= text.size()) return false;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!digit(text[first]) || !digit(text.back())) return false;  // space or a sign
  return text[first] != '0' || text.size() == 1;
}

}  // namespace

void LayoutIndices::add(std::string_view text) {
  if (refused_) return;
  std::int32_t value = 0;
  if (!LayoutNumber::readInt(text, value)) {
    refused_ = std::string(text);
    return;
  }
  if (!ownSpelling(text)) spelled_.emplace_back(values_.size(), std::string(text));
  values_.push_back(value);
}

void LayoutIndices::clear() {
  values_.clear();
  spelled_.clear();
  refused_.reset();
}

std::string LayoutIndices::text(std::size_t i) const {
  const auto it =
      std::lower_bound(spelled_.begin(), spelled_.end(), i,
                       [](const auto& entry, std::size_t at) { return entry.first < at; });
  if (it != spelled_.end() && it->first == i) return it->second;
  return std::to_string(values_[i]);
}
