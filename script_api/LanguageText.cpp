/*
 * Finds script globals and calls them for text, turning a missing runtime, an empty reference or a
 * result without text into an empty value.
 */
#include "script_api/LanguageText.h"

#include "host/LuaEnvSingleton.h"
#include "script/Runtime.h"

namespace Wraper {

script::FunctionRef LanguageText::lookUp(const char* global) {
  script::Runtime* rt = LuaEnvSingleton::current();
  return rt ? rt->globalFunction(global) : script::FunctionRef{};
}

std::string LanguageText::ask(const script::FunctionRef& function, std::int32_t lanID) {
  if (!function) return {};
  return function.call(lanID).text().value_or(std::string{});
}

}  // namespace Wraper
