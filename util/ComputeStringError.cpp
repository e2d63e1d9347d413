/*
 * Builds the message texts of the two arithmetic failures and raises them. Each raise() makes the
 * exception first, so the log line and the caught what() carry the same text.
 */
#include "util/ComputeStringError.h"

#include "engine/Log.h"
#include "util/DecimalText.h"

namespace Sqrt {

namespace {

std::string notANumberMessage(std::string_view className, std::string_view text, bool integerOnly) {
  std::string message(className);
  message += ": ";
  message += DecimalText::quote(text);
  message += integerOnly ? " is not an integer" : " is not a number";
  return message;
}

}  // namespace

DivideByZero::DivideByZero() : ComputeStringError("除零错误！") {}

void DivideByZero::raise() {
  DivideByZero error;
  engine::Log::error(error.what());
  throw error;
}

// The base class gets the message with the quoted text, while text_ copies the whole input, so it
// outlives the caller's view.
NotANumber::NotANumber(std::string_view className, std::string_view text, bool integerOnly)
    : ComputeStringError(notANumberMessage(className, text, integerOnly)), text_(text) {}

void NotANumber::raise(std::string_view className, std::string_view text, bool integerOnly) {
  NotANumber error(className, text, integerOnly);
  engine::Log::error(error.what());
  throw error;
}

}  // namespace Sqrt
