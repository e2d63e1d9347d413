/*
 * Parses through IntegerText and translates its fault into a ParseError; a fault other than None
 * or Format counts as Overflow.
 */
#include "hotupdate/WholeNumber.h"

#include "util/IntegerText.h"

namespace HotUpdate {

std::optional<std::int32_t> WholeNumber::parse(std::string_view text, ParseError* error) {
  using Core::Util::IntegerText;
  std::int32_t value = 0;
  const IntegerText::Fault fault = IntegerText::parse(text, value);
  if (error) {
    *error = fault == IntegerText::Fault::None     ? ParseError::None
             : fault == IntegerText::Fault::Format ? ParseError::Format
                                                   : ParseError::Overflow;
  }
  // The value is handed out only after a fault-free parse.
  if (fault != IntegerText::Fault::None) return std::nullopt;
  return value;
}

}  // namespace HotUpdate
