#pragma once

#include <cstdint>
#include <string>

#include "script/FunctionRef.h"

namespace Wraper {

// The scripts' language tables, as the localized components ask them.
struct LanguageText {
  static constexpr const char* kGetLanguage = "GetLanguage_CsharpCall";
  static constexpr const char* kGetLanguageName = "GetLanguageName_CsharpCall";

  // The global of that name in the running scripts; empty without one.
  static script::FunctionRef lookUp(const char* global);
  // The function's first result for `lanID` as text; the empty text when the function is
  // missing, fails or gives nothing.
  static std::string ask(const script::FunctionRef& function, std::int32_t lanID);
};

}  // namespace Wraper
