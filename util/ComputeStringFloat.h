#pragma once

#include <gmpxx.h>

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "util/ComputeStringError.h"
#include "util/ComputeStringInt.h"
#include "util/DecimalText.h"

namespace Sqrt {

// Signed decimal fraction of any size, kept as its decimal text (`Body`) and computed exactly
// on GMP; only division stops, truncating, after `DividResaultPrecision()` fractional digits.
//
// A handle like ComputeStringInt: copies refer to the same number object, operators return a
// new number or, where noted, one of their operands itself. Operators take numbers of either
// class, texts, integers and doubles on either side. Errors: NotANumber when a text is not a
// number (letters, two points, an exponent...), DivideByZero ("除零错误！") for `/` by zero;
// both are logged before they are thrown. Main thread only.
class ComputeStringFloat {
 public:
  static constexpr std::string_view kClassName = "Sqrt.ComputeStringFloat";
  static constexpr std::int32_t kDefaultPrecision = 50;
  // Divisions never compute more fractional digits than this, whatever the setting.
  static constexpr std::int32_t kMaxPrecision = 1'000'000;

  // "0".
  ComputeStringFloat();
  // Empty text, white space only, or a sign alone read as "0"; otherwise the fraction normal
  // form: no leading zeros before the integer digits, no trailing fractional zeros, no needless
  // point. A text that begins with the point keeps that form (".5", "-.5").
  ComputeStringFloat(std::string_view text);
  ComputeStringFloat(const std::string& text) : ComputeStringFloat(std::string_view(text)) {}
  // A null pointer reads as "0".
  ComputeStringFloat(const char* text);
  template <DecimalInteger T>
  ComputeStringFloat(T value)
      : ComputeStringFloat(FromValue{ComputeStringInt::integerValue(value), 0}) {}
  // The double's shortest round-trip text, without an exponent (0.1 is "0.1", 1e-7 is
  // "0.0000001"); NaN and infinities throw NotANumber.
  template <std::floating_point T>
  ComputeStringFloat(T value)
      : ComputeStringFloat(DecimalText::fromDouble(static_cast<double>(value))) {}
  // The same number; integers mix with fractions as fractions.
  ComputeStringFloat(const ComputeStringInt& integer);

  // Fractional digits that `/` computes, process-wide; 50 at start. Values below 0 act as 0
  // and values above kMaxPrecision as kMaxPrecision (both logged when set).
  static std::int32_t DividResaultPrecision();
  static void setDividResaultPrecision(std::int32_t digits);

  // The fraction normal form of a text; throws NotANumber when it is not a number text.
  static std::string Trim(std::string_view text);

  const std::string& Body() const;
  // Scripts are trusted to assign a normal form; the text is kept as given once it reads as a
  // number (NotANumber otherwise), and the derived properties follow it.
  void setBody(std::string_view text);

  // The value is 0.d1d2d3... x 10^DotIndex, d1d2d3... being `BodyNoDotNoSignal`; 1 for zero.
  std::int64_t DotIndex() const;
  // The significant digits without point or sign; "0" for zero.
  const std::string& BodyNoDotNoSignal() const;
  // Digits before the point (no sign), "0" when there are none.
  std::string IntPart() const;
  // Digits after the point, "0" when there are none (0.0012 gives "0012").
  std::string FloatPart() const;
  std::int64_t IntPartLength() const;
  // Number of fractional digits; 0 without a fraction.
  std::int64_t FloatPartLength() const;
  // Zero counts as positive.
  bool IsPositive() const;

  // Truncated toward zero: -2.7 gives -2.
  ComputeStringInt ToComputeStringInt() const;
  // This very object when `Body` has no sign, otherwise a new number without it.
  ComputeStringFloat Absolute() const;

  // Identity, not value; `==` compares values.
  bool Equals(const ComputeStringFloat& other) const { return node_ == other.node_; }
  std::int32_t GetHashCode() const;
  std::string ToString() const { return Body(); }
  explicit operator std::string() const { return Body(); }

  // Exact; the other operand itself when one operand is zero.
  friend ComputeStringFloat operator+(const ComputeStringFloat& a, const ComputeStringFloat& b) {
    return add(a, b);
  }
  // Exact; `a` itself when b is zero.
  friend ComputeStringFloat operator-(const ComputeStringFloat& a, const ComputeStringFloat& b) {
    return subtract(a, b);
  }
  // Exact.
  friend ComputeStringFloat operator*(const ComputeStringFloat& a, const ComputeStringFloat& b) {
    return multiply(a, b);
  }
  // Truncated (never rounded) after DividResaultPrecision() fractional digits.
  friend ComputeStringFloat operator/(const ComputeStringFloat& a, const ComputeStringFloat& b) {
    return divide(a, b);
  }
  friend bool operator==(const ComputeStringFloat& a, const ComputeStringFloat& b) {
    return compare(a, b) == 0;
  }
  friend std::strong_ordering operator<=>(const ComputeStringFloat& a,
                                          const ComputeStringFloat& b) {
    return compare(a, b) <=> 0;
  }
  friend std::ostream& operator<<(std::ostream& out, const ComputeStringFloat& number);

 private:
  friend class ComputeStringInt;

  // Fields read off the Body text.
  struct Digits {
    std::int64_t dotIndex = 1;
    std::string significant = "0";
  };
  struct Node {
    mpz_class unscaled;  // value = unscaled / 10^scale
    std::uint64_t scale = 0;
    mutable std::optional<std::string> body;  // made from the value when first asked for
    mutable std::optional<Digits> digits;
  };
  struct FromValue {
    mpz_class unscaled;
    std::uint64_t scale;
  };

  explicit ComputeStringFloat(FromValue value);

  const Digits& digits() const;
  bool isZero() const { return sgn(node_->unscaled) == 0; }
  ComputeStringFloat negated() const;

  static int compare(const ComputeStringFloat& a, const ComputeStringFloat& b);
  static ComputeStringFloat add(const ComputeStringFloat& a, const ComputeStringFloat& b);
  static ComputeStringFloat subtract(const ComputeStringFloat& a, const ComputeStringFloat& b);
  static ComputeStringFloat multiply(const ComputeStringFloat& a, const ComputeStringFloat& b);
  static ComputeStringFloat divide(const ComputeStringFloat& a, const ComputeStringFloat& b);

  std::shared_ptr<Node> node_;
};

}  // namespace Sqrt
