#pragma once

#include <optional>
#include <string>
#include <vector>

// The characters a number is drawn with: "0"-"9" are sprites 0-9, "." 10, "+" 11, "-" 12,
// "*" 13. Null when the text holds any other character.
std::optional<std::vector<int>> numberGlyphs(const std::string& text);

// A number in the general format: up to 15 significant digits, no grouping, the exponent
// form for very large or small values.
std::string generalNumberText(double value);
