#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The known name closest to a misspelt one (fewest single-character edits, case ignored), for
// "did you mean" hints; empty when none is close enough to be a likely intent.
std::string nearestName(std::string_view wanted, const std::vector<std::string>& known);

}  // namespace engine
