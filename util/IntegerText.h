#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Core::Util {

// Whole numbers written as decimal text, the one reading every file, layout, manifest and
// command line goes through: optional white space around (space, tab, CR, LF, VT, FF), at
// most one sign, then decimal digits and nothing else. No hexadecimal, no thousands
// separators, no empty text. A value that does not fit the asked type is a range fault,
// never a wrap; for an unsigned type only "-0" is a negative that fits.
class IntegerText {
 public:
  enum class Fault {
    None,
    Format,  // not such a text
    Range,   // such a text, but the value does not fit
  };

  IntegerText() = delete;

  // Fault::None and `value` set, or the fault and `value` left alone.
  static Fault parse(std::string_view text, std::int32_t& value);
  static Fault parse(std::string_view text, std::int64_t& value);
  static Fault parse(std::string_view text, std::uint32_t& value);
  static Fault parse(std::string_view text, std::uint64_t& value);

  // The value, or nullopt for any fault.
  template <typename T>
  static std::optional<T> read(std::string_view text) {
    T value{};
    if (parse(text, value) != Fault::None) return std::nullopt;
    return value;
  }
};

}  // namespace Core::Util
