#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Sqrt {

// Base of the two failures the decimal number classes raise. The binding layer turns either
// into a script error carrying what(); nothing else escapes the arithmetic.
class ComputeStringError : public std::runtime_error {
 public:
  explicit ComputeStringError(const std::string& message) : std::runtime_error(message) {}
};

// Division or remainder with a zero divisor. what() is "除零错误！".
class DivideByZero : public ComputeStringError {
 public:
  DivideByZero();
  // Logs the failure on the engine log, then throws.
  [[noreturn]] static void raise();
};

// Text that does not read as a number of the class: letters, a second point, an exponent, a
// point in an integer... what() names the class and the (shortened) text.
class NotANumber : public ComputeStringError {
 public:
  NotANumber(std::string_view className, std::string_view text, bool integerOnly);
  // The offending text, whole.
  const std::string& text() const { return text_; }
  // Logs the failure on the engine log, then throws.
  [[noreturn]] static void raise(std::string_view className, std::string_view text,
                                 bool integerOnly);

 private:
  std::string text_;
};

}  // namespace Sqrt
