#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "hotupdate/ParseError.h"

namespace HotUpdate {

// 32-bit signed decimal numbers of the manifest and of version texts: optional white space
// around, an optional sign, then digits.
class WholeNumber {
 public:
  WholeNumber() = delete;

  // nullopt on failure, with the reason in `error` when it is given.
  static std::optional<std::int32_t> parse(std::string_view text, ParseError* error = nullptr);
};

}  // namespace HotUpdate
