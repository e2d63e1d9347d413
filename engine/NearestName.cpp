#include "engine/NearestName.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits between the two (insert, delete, change, or swap two neighbours), case ignored.
std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> twoAbove(b.size() + 1), above(b.size() + 1), row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) above[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = above[j - 1] + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
      std::size_t d = std::min({above[j] + 1, row[j - 1] + 1, change});
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
          lower(a[i - 2]) == lower(b[j - 1]))
        d = std::min(d, twoAbove[j - 2] + 1);
      row[j] = d;
    }
    std::swap(twoAbove, above);
    std::swap(above, row);
  }
  return above[b.size()];
}

}  // namespace

std::string nearestName(std::string_view wanted, const std::vector<std::string>& known) {
  // Names in files are short; a long one is compared by its first part only, so that a
  // hostile file cannot make this quadratic in a large text.
  constexpr std::size_t kLongest = 128;
  wanted = wanted.substr(0, kLongest);
  std::string best;
  std::size_t bestDistance = 0;
  for (const auto& name : known) {
    const std::size_t d = editDistance(wanted, std::string_view(name).substr(0, kLongest));
    if (best.empty() || d < bestDistance) {
      best = name;
      bestDistance = d;
    }
  }
  // More than a third of the letters changed is another word, not a slip.
  if (best.empty() || bestDistance * 3 > std::max(wanted.size(), best.size())) return {};
  return best;
}

}  // namespace engine
