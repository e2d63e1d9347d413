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
#include "util/DecimalText.h"

namespace Sqrt {

class ComputeStringFloat;

// Signed integer of any size, kept as its decimal text (`Body`) and computed on GMP.
//
// A ComputeStringInt is a handle: copies refer to the same number object, as script references
// do. Operators never change their operands; they return a new number, or one of their operands
// or `Zero()` itself where noted below, so `Equals` (identity) can tell them apart. Assigning
// `Body` is seen through every handle of that object.
//
// Every operator takes numbers, texts, integers and doubles on either side; a text or value is
// read as a number first (see the constructors). Errors:
//  - NotANumber: the text is not an integer text (letters, a point, an exponent, two signs...);
//  - DivideByZero ("除零错误！"): `/` or `%` by zero.
// Both derive from ComputeStringError and are logged on the engine log before they are thrown;
// the binding layer turns them into script errors. Main thread only.
class ComputeStringInt {
 public:
  static constexpr std::string_view kClassName = "Sqrt.ComputeStringInt";

  // "0", a new object (not `Zero()`).
  ComputeStringInt();
  // Empty text, white space only, or a sign alone read as "0"; otherwise the integer normal
  // form of the text.
  ComputeStringInt(std::string_view text);
  ComputeStringInt(const std::string& text) : ComputeStringInt(std::string_view(text)) {}
  // A null pointer reads as "0".
  ComputeStringInt(const char* text);
  template <DecimalInteger T>
  ComputeStringInt(T value) : ComputeStringInt(fromValue(integerValue(value))) {}
  // The double's shortest round-trip text; a double with a fraction, NaN or an infinity is not
  // an integer and throws NotANumber.
  template <std::floating_point T>
  ComputeStringInt(T value)
      : ComputeStringInt(DecimalText::fromDouble(static_cast<double>(value))) {}

  // The shared "0" some operators return. It refuses `setBody`.
  static const ComputeStringInt& Zero();
  // The integer normal form of a text; throws NotANumber when it is not an integer text.
  static std::string Trim(std::string_view text);

  // Replaces `Body` by its integer normal form.
  void Trim();

  const std::string& Body() const;
  // Scripts are trusted to assign a normal form; the text is kept as given once it reads as an
  // integer (NotANumber otherwise). Assigning `Zero()` is refused and logged.
  void setBody(std::string_view text);

  // Number of digits: `Body` without its sign.
  std::int64_t Length() const;
  // Value 0-9 of digit i of the magnitude, from the most significant (index 0). Throws
  // std::out_of_range outside 0..Length()-1.
  int operator[](std::int64_t index) const;
  // Zero counts as positive.
  bool IsPositive() const;

  ComputeStringFloat ToComputeStringFloat() const;
  // This very object when `Body` has no sign, otherwise a new number without it.
  ComputeStringInt Absolute() const;

  // Identity, not value: two objects holding 5 are not Equals; `==` compares values.
  bool Equals(const ComputeStringInt& other) const { return node_ == other.node_; }
  std::int32_t GetHashCode() const;
  std::string ToString() const { return Body(); }
  explicit operator std::string() const { return Body(); }

  // Exact.
  friend ComputeStringInt operator+(const ComputeStringInt& a, const ComputeStringInt& b) {
    return add(a, b);
  }
  // Exact; `a` itself when b is zero and a differs from b.
  friend ComputeStringInt operator-(const ComputeStringInt& a, const ComputeStringInt& b) {
    return subtract(a, b);
  }
  // Exact; `Zero()` when either operand is zero.
  friend ComputeStringInt operator*(const ComputeStringInt& a, const ComputeStringInt& b) {
    return multiply(a, b);
  }
  // Truncated toward zero (-7 / 2 is -3). `Zero()` when a is zero or when the quotient of two
  // numbers of the same sign is zero; `a` itself when b is 1.
  friend ComputeStringInt operator/(const ComputeStringInt& a, const ComputeStringInt& b) {
    return divide(a, b);
  }
  // a - (a / b) * b: the sign of a (-7 % 2 is -1, 7 % -2 is 1); `a` itself when |a| < |b|.
  friend ComputeStringInt operator%(const ComputeStringInt& a, const ComputeStringInt& b) {
    return remainder(a, b);
  }
  friend bool operator==(const ComputeStringInt& a, const ComputeStringInt& b) {
    return cmp(a.value(), b.value()) == 0;
  }
  friend std::strong_ordering operator<=>(const ComputeStringInt& a, const ComputeStringInt& b) {
    return cmp(a.value(), b.value()) <=> 0;
  }
  friend std::ostream& operator<<(std::ostream& out, const ComputeStringInt& number);

 private:
  friend class ComputeStringFloat;

  struct Node {
    mpz_class value;
    mutable std::optional<std::string> body;  // made from value when first asked for
    bool shared = false;                      // the Zero() object
  };
  struct FromValue {
    mpz_class value;
  };

  explicit ComputeStringInt(FromValue value);
  static FromValue fromValue(mpz_class value) { return FromValue{std::move(value)}; }
  template <DecimalInteger T>
  static mpz_class integerValue(T value) {
    static_assert(sizeof(T) <= sizeof(long), "wider integers need a text");
    if constexpr (std::is_signed_v<T>) {
      return mpz_class(static_cast<long>(value));
    } else {
      return mpz_class(static_cast<unsigned long>(value));
    }
  }

  const mpz_class& value() const { return node_->value; }

  static ComputeStringInt add(const ComputeStringInt& a, const ComputeStringInt& b);
  static ComputeStringInt subtract(const ComputeStringInt& a, const ComputeStringInt& b);
  static ComputeStringInt multiply(const ComputeStringInt& a, const ComputeStringInt& b);
  static ComputeStringInt divide(const ComputeStringInt& a, const ComputeStringInt& b);
  static ComputeStringInt remainder(const ComputeStringInt& a, const ComputeStringInt& b);

  std::shared_ptr<Node> node_;
};

}  // namespace Sqrt
